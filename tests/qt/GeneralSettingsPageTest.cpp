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
    for (QWidget* control :
         std::initializer_list<QWidget*>{page.autoStartBox(), page.savePositionBox(),
                                         page.trayWhenMinimizedBox(), page.saveAllButton()}) {
        const auto* button = qobject_cast<QAbstractButton*>(control);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->accessibleName(), button->text());
    }
    EXPECT_EQ(page.autoStartBox()->text(), "Auto Start when Windows starts");
    EXPECT_EQ(page.savePositionBox()->text(), "Save window position");
    EXPECT_EQ(page.trayWhenMinimizedBox()->text(), "Send to tray when minimized");
    EXPECT_EQ(page.saveAllButton()->text(), "Save All Settings");
}

TEST_F(GeneralPage, ClicksReachTheModelAndTheModelReachesTheBoxes) {
    page.show();
    QTest::mouseClick(page.savePositionBox(), Qt::LeftButton);
    EXPECT_TRUE(window.general.savePosition());
    window.general.setTrayWhenMinimized(true);
    EXPECT_TRUE(page.trayWhenMinimizedBox()->isChecked());
    page.autoStartBox()->setChecked(true);
    EXPECT_TRUE(window.general.autoStart());
}

TEST_F(GeneralPage, SaveAllSettingsWritesTheBoxesAndReloadsThem) {
    page.show();
    QTest::mouseClick(page.autoStartBox(), Qt::LeftButton);
    QTest::mouseClick(page.saveAllButton(), Qt::LeftButton);
    IniFile ini(files, window.settings.path());
    EXPECT_EQ(ini.readString("StartUp", "AutoStart"), "1");
    EXPECT_EQ(ini.readString("CheckBoxes", "AutoStart"), "1");
    EXPECT_EQ(ini.readString("CheckBoxes", "SavePos"), "0");
    EXPECT_TRUE(page.autoStartBox()->isChecked());
    EXPECT_FALSE(page.savePositionBox()->isChecked());
}

} // namespace
} // namespace kelvane::testing
