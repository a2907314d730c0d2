#include "GeneralSettingsPage.h"

#include "IniFile.h"
#include "PosixFileSystem.h"
#include "SettingsFixture.h"
#include "TempDir.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

class GeneralPage : public ::testing::Test {
protected:
    TempDir dir;
    PosixFileSystem files;
    SettingsParts window{files, dir.str()};
    GeneralSettingsPage page{window.general, window.settings};
};

TEST_F(GeneralPage, NamesEveryControlByItsVisibleText) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             page.autostart(), page.savepos(), page.traywhenminimized(), page.saveAll()}) {
        const auto* button = qobject_cast<QAbstractButton*>(control);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->accessibleName(), button->text());
    }
    EXPECT_EQ(page.autostart()->text(), "Auto Start when Windows starts");
    EXPECT_EQ(page.savepos()->text(), "Save window position");
    EXPECT_EQ(page.traywhenminimized()->text(), "Send to tray when minimized");
    EXPECT_EQ(page.saveAll()->text(), "Save All Settings");
}

TEST_F(GeneralPage, ClicksReachTheModelAndTheModelReachesTheBoxes) {
    page.show();
    QTest::mouseClick(page.savepos(), Qt::LeftButton);
    EXPECT_TRUE(window.general.savepos());
    window.general.setTraywhenminimized(true);
    EXPECT_TRUE(page.traywhenminimized()->isChecked());
    page.autostart()->setChecked(true);
    EXPECT_TRUE(window.general.autostart());
}

TEST_F(GeneralPage, SaveAllSettingsWritesTheBoxesAndReloadsThem) {
    page.show();
    QTest::mouseClick(page.autostart(), Qt::LeftButton);
    QTest::mouseClick(page.saveAll(), Qt::LeftButton);
    IniFile ini(files, window.settings.path());
    EXPECT_EQ(ini.readString("StartUp", "AutoStart"), "1");
    EXPECT_EQ(ini.readString("CheckBoxes", "AutoStart"), "1");
    EXPECT_EQ(ini.readString("CheckBoxes", "SavePos"), "0");
    EXPECT_TRUE(page.autostart()->isChecked());
    EXPECT_FALSE(page.savepos()->isChecked());
}

} // namespace
} // namespace kelvane::testing
