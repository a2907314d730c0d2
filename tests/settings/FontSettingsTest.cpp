#include "FontSettings.h"

#include "ColorNames.h"
#include "SettingsFixture.h"

#include <functional>
#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr ColorValue kRed = 0x0000FF;
constexpr ColorValue kYellow = 0x00FFFF;
constexpr ColorValue kMaroon = 0x000080;
constexpr ColorValue kWhite = 0xFFFFFF;

// The page with `example` showing a saved Extrude look, as after the load at start-up.
class FontPage : public ::testing::Test {
protected:
    FontPage() {
        example.shown = {EffectType::Extrude, kRed, kYellow, kMaroon, 5};
        page.setPreview(&example);
    }

    RecordingLabels example;
    FontSettings page;
};

TEST_F(FontPage, StartsWithItsOwnChoicesWhateverTheExampleShows) {
    const FontChoice choice = page.choice();
    EXPECT_EQ(choice.effectType, "Shadow");
    EXPECT_EQ(choice.color, "clBlack");
    EXPECT_EQ(choice.nearColor, "clBlack");
    EXPECT_EQ(choice.farColor, "clWhite");
    EXPECT_EQ(choice.depth, "2");
    EXPECT_THAT(example.steps, IsEmpty());
}

TEST_F(FontPage, FillingTheListsGivesTheExampleThePageColoursAndKeepsItsEffectAndDepth) {
    page.fillColorLists();
    EXPECT_THAT(example.steps, ElementsAre("color", "near", "far"));
    EXPECT_EQ(example.shown.color, 0u);
    EXPECT_EQ(example.shown.nearColor, 0u);
    EXPECT_EQ(example.shown.farColor, kWhite);
    EXPECT_EQ(example.shown.effectType, EffectType::Extrude);
    EXPECT_EQ(example.shown.depth, 5);

    example.steps.clear();
    page.fillColorLists();
    EXPECT_THAT(example.steps, IsEmpty());
}

struct PreviewCase {
    const char* name;
    std::function<void(FontSettings&)> change;
    const char* step; // the one step the example takes
    std::function<bool(const LabelEffect&)> shows;
    std::function<bool(const FontChoice&)> saves;
};

class Preview : public FontPage, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(Preview, ChangesOneValueOfTheExampleAndWhatASaveWrites) {
    GetParam().change(page);
    EXPECT_THAT(example.steps, ElementsAre(GetParam().step));
    EXPECT_TRUE(GetParam().shows(example.shown));
    EXPECT_TRUE(GetParam().saves(page.choice()));
}

INSTANTIATE_TEST_SUITE_P(
    Controls, Preview,
    ::testing::Values(
        PreviewCase{"FontColour", [](FontSettings& p) { p.selectFontColor(9); }, "color",
                    [](const LabelEffect& e) { return e.color == kRed; },
                    [](const FontChoice& c) { return c.color == "clRed"; }},
        PreviewCase{"NearColour", [](FontSettings& p) { p.selectNearColor(17); }, "near",
                    [](const LabelEffect& e) { return e.nearColor == rgbColor(166, 202, 240); },
                    [](const FontChoice& c) { return c.nearColor == "clSkyBlue"; }},
        PreviewCase{"FarColourASystemColour", [](FontSettings& p) { p.selectFarColor(49); }, "far",
                    [](const LabelEffect& e) { return e.farColor == systemColor(8); },
                    [](const FontChoice& c) { return c.farColor == "clWindowText"; }},
        PreviewCase{"EffectNone", [](FontSettings& p) { p.selectEffect(0); }, "effect",
                    [](const LabelEffect& e) { return e.effectType == EffectType::None; },
                    [](const FontChoice& c) { return c.effectType == "None"; }},
        PreviewCase{"EffectShadow", [](FontSettings& p) { p.selectEffect(2); }, "effect",
                    [](const LabelEffect& e) { return e.effectType == EffectType::Shadow; },
                    [](const FontChoice& c) { return c.effectType == "Shadow"; }},
        PreviewCase{"Depth", [](FontSettings& p) { p.depth().setText("7"); }, "depth",
                    [](const LabelEffect& e) { return e.depth == 7; },
                    [](const FontChoice& c) { return c.depth == "7"; }},
        PreviewCase{"DepthAboveTheRange", [](FontSettings& p) { p.depth().setText("12"); }, "depth",
                    [](const LabelEffect& e) { return e.depth == 7; },
                    [](const FontChoice& c) { return c.depth == "7"; }},
        PreviewCase{"DepthBelowTheRange", [](FontSettings& p) { p.depth().setText("-3"); }, "depth",
                    [](const LabelEffect& e) { return e.depth == 0; },
                    [](const FontChoice& c) { return c.depth == "0"; }}),
    [](const ::testing::TestParamInfo<PreviewCase>& param) {
        return std::string(param.param.name);
    });

TEST_F(FontPage, ADepthTextThatIsNoNumberYetLeavesTheExampleAlone) {
    for (const char* typed : {"-", ""}) {
        page.depth().setText(typed);
        EXPECT_THAT(example.steps, IsEmpty()) << typed;
        EXPECT_EQ(page.choice().depth, typed);
    }
    EXPECT_EQ(example.shown.depth, 5);
}

TEST_F(FontPage, IndexesOutsideTheListsChangeNothing) {
    page.selectFontColor(-1);
    page.selectNearColor(50);
    page.selectEffect(-1);
    page.selectEffect(3);
    EXPECT_THAT(example.steps, IsEmpty());
    EXPECT_EQ(page.choice().color, "clBlack");
    EXPECT_EQ(page.choice().effectType, "Shadow");
}

} // namespace
} // namespace kelvane::testing
