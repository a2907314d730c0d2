#include "FontsSettingsPage.h"

#include "ColorListBox.h"
#include "ColorNames.h"
#include "EffectLabel.h"
#include "EffectLabelGroup.h"
#include "FakeFileSystem.h"
#include "FontSettings.h"
#include "IniFile.h"
#include "PosixFileSystem.h"
#include "SettingsFixture.h"
#include "SpinEdit.h"
#include "TempDir.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr ColorValue kBlack = 0x000000;
constexpr ColorValue kWhite = 0xFFFFFF;
constexpr ColorValue kRed = 0x0000FF;
constexpr ColorValue kYellow = 0x00FFFF;
constexpr ColorValue kMaroon = 0x000080;

const std::string kSavedExtrude = "[TimeUsed]\r\nHour=0\r\nMinute=5\r\n"
                                  "[Font]\r\nEffectType=Extrude\r\nColor=clRed\r\n"
                                  "NearColor=clYellow\r\nFarColor=clMaroon\r\nDepth=5\r\n";

// The page as the program wires it: the settings file over `files`, whose labels are the
// two large ones of the main page and the page's own example.
struct PageRig {
    PageRig(FileSystemPort& files, const std::string& directory)
        : window(files, directory)
        , settings({files, window.messages, window.autostart, window.scheduler, window.alerts,
                    window.general, window.window, window.skins, labels},
                   directory, directory + "/kelvane") {
        labels.addLabel(&act);
        labels.addLabel(&time);
        labels.addLabel(page.exampleLabel());
    }

    EffectLabel* example() const { return page.exampleLabel(); }

    SettingsParts window;
    EffectLabel act;
    EffectLabel time;
    EffectLabelGroup labels;
    SettingsFile settings;
    FontSettings model;
    FontsSettingsPage page{model, settings};
};

LabelEffect lookOf(const EffectLabel& label) {
    return {label.effect(), label.fontColor(), label.nearColor(), label.farColor(), label.depth()};
}

MATCHER_P5(Looks, effect, color, nearColor, farColor, depth, "") {
    return arg.effectType == effect && arg.color == ColorValue(color) &&
           arg.nearColor == ColorValue(nearColor) && arg.farColor == ColorValue(farColor) &&
           arg.depth == depth;
}

class FontsPage : public ::testing::Test {
protected:
    FontsPage() { rig.page.show(); }

    std::string value(const char* key) {
        return IniFile(files, rig.settings.path()).readString("Font", key, "<missing>");
    }
    void typeDepth(const char* text) {
        rig.page.depthEdit()->selectAll();
        QTest::keyClicks(rig.page.depthEdit(), QString::fromLatin1(text));
    }

    TempDir dir;
    PosixFileSystem files;
    PageRig rig{files, dir.str()};
};

TEST_F(FontsPage, ShowsTheGroupsControlsAtTheirInitialValuesNamedByTheirCaptions) {
    const FontsSettingsPage& page = rig.page;
    EXPECT_EQ(page.objectName(), "fonts");
    const struct {
        QWidget* control;
        const char* name;
        const char* caption;
    } controls[] = {
        {page.fontColorList(), "colorcombo", "Font colour"},
        {page.nearColorList(), "font_near_col", "Near Colour"},
        {page.farColorList(), "font_far_col", "Far Colour"},
        {page.effectList(), "font_effect", "Effect type"},
        {page.depthEdit(), "font_depth", "Depth"},
    };
    for (const auto& c : controls) {
        EXPECT_EQ(c.control->objectName(), c.name);
        EXPECT_EQ(c.control->accessibleName(), c.caption);
        const auto captions = page.findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(captions.begin(), captions.end(), [&](const QLabel* label) {
            return label->text() == c.caption && label->buddy() == c.control;
        })) << c.caption;
    }
    EXPECT_EQ(page.loadDefaultsButton()->objectName(), "load_def_fonts");
    EXPECT_EQ(page.loadDefaultsButton()->accessibleName(), "Load default settings");
    EXPECT_EQ(page.saveButton()->objectName(), "save_font");
    EXPECT_EQ(page.saveButton()->accessibleName(), "Save font settings");

    for (ColorListBox* list : {page.fontColorList(), page.nearColorList(), page.farColorList()}) {
        ASSERT_EQ(list->count(), 50);
        EXPECT_EQ(list->itemText(0), "clBlack");
        EXPECT_EQ(list->itemText(49), "clWindowText");
        EXPECT_EQ(list->findText("clDefault"), -1);
        EXPECT_EQ(list->findText("clNone"), -1);
        for (int i = 0; i < list->count(); ++i)
            EXPECT_FALSE(list->itemIcon(i).isNull()) << "no swatch for " << i;
    }
    EXPECT_EQ(page.fontColorList()->currentText(), "clBlack");
    EXPECT_EQ(page.nearColorList()->currentText(), "clBlack");
    EXPECT_EQ(page.farColorList()->currentText(), "clWhite");

    QComboBox* effect = page.effectList();
    EXPECT_FALSE(effect->isEditable());
    ASSERT_EQ(effect->count(), 3);
    EXPECT_EQ(effect->itemText(0), "None");
    EXPECT_EQ(effect->itemText(1), "Extrude");
    EXPECT_EQ(effect->itemText(2), "Shadow");
    EXPECT_EQ(effect->currentIndex(), -1);
    EXPECT_EQ(effect->placeholderText(), "Shadow");

    EXPECT_EQ(page.depthEdit()->text(), "2");
    EXPECT_EQ(rig.model.depth().minimum(), 0);
    EXPECT_EQ(rig.model.depth().maximum(), 7);

    const EffectLabel* example = rig.example();
    EXPECT_EQ(example->text(), "EXAMPLE");
    EXPECT_EQ(example->accessibleName(), "EXAMPLE");
    EXPECT_EQ(example->font().pixelSize(), 24);
    EXPECT_TRUE(example->font().bold());
    EXPECT_EQ(example->darkColor(), kBlack);
    EXPECT_THAT(lookOf(*example), Looks(EffectType::Shadow, kBlack, kBlack, kWhite, 2));
}

TEST_F(FontsPage, EachControlPreviewsOnTheExampleOnly) {
    const LabelEffect before = lookOf(rig.act);
    rig.page.fontColorList()->setCurrentIndex(9);
    EXPECT_EQ(rig.example()->fontColor(), kRed);
    rig.page.nearColorList()->setCurrentIndex(11);
    EXPECT_EQ(rig.example()->nearColor(), kYellow);
    rig.page.farColorList()->setCurrentIndex(1);
    EXPECT_EQ(rig.example()->farColor(), kMaroon);
    rig.page.effectList()->setCurrentIndex(1);
    EXPECT_EQ(rig.example()->effect(), EffectType::Extrude);
    typeDepth("6");
    EXPECT_EQ(rig.example()->depth(), 6);
    typeDepth("-");
    EXPECT_EQ(rig.example()->depth(), 6);
    rig.page.effectList()->setCurrentIndex(0);
    EXPECT_EQ(rig.example()->effect(), EffectType::None);
    rig.page.effectList()->setCurrentIndex(2);
    EXPECT_EQ(rig.example()->effect(), EffectType::Shadow);

    for (const EffectLabel* label : {&rig.act, &rig.time}) {
        const LabelEffect look = lookOf(*label);
        EXPECT_THAT(look, Looks(before.effectType, before.color, before.nearColor, before.farColor,
                                before.depth));
    }
}

TEST_F(FontsPage, SwatchesAreTheirColourFramedInTheTextColourAndFollowAPaletteChange) {
    ColorListBox* list = rig.page.farColorList();
    // Pixels of the swatch that are not `fill` framed by one pixel of `frame`.
    const auto wrongPixels = [list](int index, const QColor& fill, const QColor& frame) {
        const QSize size = list->iconSize();
        const QImage image = list->itemIcon(index).pixmap(size).toImage();
        int wrong = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const bool edge =
                    x == 0 || y == 0 || x == size.width() - 1 || y == size.height() - 1;
                wrong += image.pixelColor(x, y) != (edge ? frame : fill);
            }
        }
        return wrong;
    };
    const QColor windowText = rig.page.palette().color(QPalette::WindowText);
    EXPECT_EQ(wrongPixels(9, QColor(255, 0, 0), windowText), 0); // clRed
    const QColor text(10, 120, 30);
    QPalette palette = rig.page.palette();
    palette.setColor(QPalette::WindowText, text);
    rig.page.setPalette(palette);
    EXPECT_EQ(wrongPixels(49, text, text), 0); // clWindowText
    EXPECT_EQ(wrongPixels(9, QColor(255, 0, 0), text), 0);
}

TEST_F(FontsPage, FillingTheListsAfterTheLoadGivesTheExampleThePageColoursOnly) {
    writeBytes(rig.settings.path(), kSavedExtrude);
    rig.settings.loadAtStartup();
    rig.model.fillColorLists();
    EXPECT_THAT(lookOf(*rig.example()), Looks(EffectType::Extrude, kBlack, kBlack, kWhite, 5));
    EXPECT_THAT(lookOf(rig.act), Looks(EffectType::Extrude, kRed, kYellow, kMaroon, 5));
    EXPECT_THAT(lookOf(rig.time), Looks(EffectType::Extrude, kRed, kYellow, kMaroon, 5));
    // The page's controls never come from the file.
    EXPECT_EQ(rig.page.effectList()->currentIndex(), -1);
    EXPECT_EQ(rig.page.fontColorList()->currentText(), "clBlack");
    EXPECT_EQ(rig.page.depthEdit()->text(), "2");
}

TEST_F(FontsPage, SaveWritesWhatThePageShowsAndEveryLabelTakesItUntilSaveAllSettings) {
    rig.settings.loadAtStartup();
    rig.page.fontColorList()->setCurrentIndex(9);
    rig.page.nearColorList()->setCurrentIndex(11);
    rig.page.farColorList()->setCurrentIndex(1);
    rig.page.effectList()->setCurrentIndex(1);
    typeDepth("5");
    QTest::mouseClick(rig.page.saveButton(), Qt::LeftButton);
    EXPECT_THAT(rig.window.messageTexts(), IsEmpty());
    EXPECT_EQ(value("EffectType"), "Extrude");
    EXPECT_EQ(value("Color"), "clRed");
    EXPECT_EQ(value("NearColor"), "clYellow");
    EXPECT_EQ(value("FarColor"), "clMaroon");
    EXPECT_EQ(value("Depth"), "5");
    for (const EffectLabel* label : {&rig.act, &rig.time, rig.example()})
        EXPECT_THAT(lookOf(*label), Looks(EffectType::Extrude, kRed, kYellow, kMaroon, 5));

    rig.settings.saveAllSettings();
    for (const EffectLabel* label : {&rig.act, &rig.time, rig.example()})
        EXPECT_THAT(lookOf(*label), Looks(EffectType::Shadow, kBlack, kBlack, kBlack, 2));
}

TEST_F(FontsPage, AfterAFreshStartSaveStoresTheInitialChoices) {
    rig.settings.loadAtStartup();
    QTest::mouseClick(rig.page.saveButton(), Qt::LeftButton);
    EXPECT_EQ(value("EffectType"), "Shadow");
    EXPECT_EQ(value("Color"), "clBlack");
    EXPECT_EQ(value("NearColor"), "clBlack");
    EXPECT_EQ(value("FarColor"), "clWhite");
    EXPECT_EQ(value("Depth"), "2");
    EXPECT_EQ(rig.act.farColor(), kWhite);
}

TEST_F(FontsPage, ADepthThatIsNoNumberIsNotSaved) {
    writeBytes(rig.settings.path(), kSavedExtrude);
    typeDepth("-");
    QTest::mouseClick(rig.page.saveButton(), Qt::LeftButton);
    EXPECT_THAT(rig.window.messageTexts(), ElementsAre(kDepthNotANumberMessage));
    EXPECT_EQ(readBytes(rig.settings.path()), kSavedExtrude);
}

TEST_F(FontsPage, LoadDefaultsResetsTheLabelsAndLeavesThePageAsItIs) {
    writeBytes(rig.settings.path(), kSavedExtrude);
    rig.settings.loadAtStartup();
    rig.page.farColorList()->setCurrentIndex(1);
    rig.page.effectList()->setCurrentIndex(1);
    QTest::mouseClick(rig.page.loadDefaultsButton(), Qt::LeftButton);
    EXPECT_THAT(rig.window.messageTexts(), IsEmpty());
    EXPECT_EQ(value("EffectType"), "Shadow");
    EXPECT_EQ(value("FarColor"), "clBlack");
    for (const EffectLabel* label : {&rig.act, &rig.time, rig.example()})
        EXPECT_THAT(lookOf(*label), Looks(EffectType::Shadow, kBlack, kBlack, kBlack, 2));
    EXPECT_EQ(rig.page.farColorList()->currentText(), "clMaroon");
    EXPECT_EQ(rig.page.effectList()->currentText(), "Extrude");
    EXPECT_EQ(rig.model.choice().farColor, "clMaroon");
}

TEST(FontsPageReadOnly, BothButtonsShowTheWriteMessageAndTheLabelsStay) {
    FakeFileSystem files;
    PageRig rig(files, "/opt/kelvane");
    files.files[rig.settings.path()] = kSavedExtrude;
    files.readOnly.insert(rig.settings.path());
    rig.settings.loadFonts();
    rig.page.show();
    QTest::mouseClick(rig.page.saveButton(), Qt::LeftButton);
    QTest::mouseClick(rig.page.loadDefaultsButton(), Qt::LeftButton);
    EXPECT_THAT(rig.window.messageTexts(), ElementsAre(kWriteMessage, kWriteMessage));
    EXPECT_EQ(rig.window.messages.shown[0].type, MessageType::Error);
    EXPECT_EQ(files.files[rig.settings.path()], kSavedExtrude);
    EXPECT_THAT(lookOf(rig.act), Looks(EffectType::Extrude, kRed, kYellow, kMaroon, 5));
}

} // namespace
} // namespace kelvane::testing
