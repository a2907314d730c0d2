#include "ColorNames.h"
#include "Extrusion.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace kelvane::testing {
namespace {

struct ColorTextCase {
    const char* name;
    const char* text;
    std::optional<ColorValue> value;
};

class ColorText : public ::testing::TestWithParam<ColorTextCase> {};

TEST_P(ColorText, ReadsAnIdentifierInAnyCaseElseAnInteger) {
    EXPECT_EQ(parseColourText(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ColorText,
    ::testing::Values(ColorTextCase{"Identifier", "clRed", 0x0000FF},
                      ColorTextCase{"IdentifierInCapitals", "CLRED", 0x0000FF},
                      ColorTextCase{"SystemColour", "clbtnshadow", 0xFF000010},
                      ColorTextCase{"NoColour", "clNone", 0x1FFFFFFF},
                      ColorTextCase{"DefaultColour", "clDefault", 0x20000000},
                      ColorTextCase{"Decimal", "255", 0x0000FF},
                      ColorTextCase{"Hexadecimal", "$FF", 0x0000FF},
                      ColorTextCase{"HexadecimalSystemColour", "$ff000010", 0xFF000010},
                      ColorTextCase{"Negative", "-1", 0xFFFFFFFF},
                      ColorTextCase{"NameWithoutPrefix", "Red", std::nullopt},
                      ColorTextCase{"Empty", "", std::nullopt},
                      ColorTextCase{"DollarAlone", "$", std::nullopt},
                      ColorTextCase{"CPrefixIsNotHexadecimal", "0xFF", std::nullopt},
                      ColorTextCase{"DecimalBeyondInt", "2147483648", std::nullopt},
                      ColorTextCase{"HexadecimalBeyond32Bits", "$100000000", std::nullopt}),
    [](const ::testing::TestParamInfo<ColorTextCase>& param) {
        return std::string(param.param.name);
    });

TEST(ColorLists, OfferEveryNameButDefaultAndNoneInTheirOrder) {
    const auto& offered = offeredColors();
    std::size_t next = 0;
    for (const ColorName& entry : colorNames()) {
        if (entry.value == kClDefault || entry.value == kClNone)
            continue;
        ASSERT_LT(next, offered.size());
        EXPECT_STREQ(offered[next++].identifier, entry.identifier);
    }
    EXPECT_EQ(next, 50u);
    // The page's initial selections.
    EXPECT_STREQ(offered[0].identifier, "clBlack");
    EXPECT_STREQ(offered[15].identifier, "clWhite");
    EXPECT_STREQ(offered[49].identifier, "clWindowText");
}

struct Rgb {
    unsigned red, green, blue;
};

ColorValue rgb(const Rgb& c) {
    return rgbColor(c.red, c.green, c.blue);
}

TEST(Extrusion, YellowToMaroonInFiveLayersGrowsYellowerTowardsTheText) {
    const ColorValue yellow = rgbColor(255, 255, 0);
    const ColorValue maroon = rgbColor(128, 0, 0);
    // 255 + (128 - 255) * d / 5 and 255 * (1 - d / 5), the halves rounded to even.
    const Rgb expected[] = {{230, 204, 0}, {204, 153, 0}, {179, 102, 0}, {153, 51, 0}, {128, 0, 0}};
    for (int d = 1; d <= 5; ++d)
        EXPECT_EQ(extrusionColor(yellow, maroon, d, 5), rgb(expected[d - 1])) << "layer " << d;
}

struct HalfCase {
    unsigned nearValue, farValue;
    int layer, depth;
    unsigned expected;
};

TEST(Extrusion, RoundsHalvesToTheEvenNeighbourOnEveryChannel) {
    const HalfCase cases[] = {
        {0, 1, 1, 2, 0},     // 0.5
        {0, 3, 1, 2, 2},     // 1.5
        {0, 5, 1, 2, 2},     // 2.5
        {1, 0, 1, 2, 0},     // 0.5, going down
        {255, 0, 1, 2, 128}, // 127.5
        {0, 255, 1, 2, 128}, // 127.5
        {0, 255, 1, 4, 64},  // 63.75
        {0, 3, 1, 6, 0},     // 0.5
        {0, 9, 1, 6, 2},     // 1.5
    };
    for (const HalfCase& c : cases) {
        const ColorValue result =
            extrusionColor(rgbColor(c.nearValue, c.nearValue, c.nearValue),
                           rgbColor(c.farValue, c.farValue, c.farValue), c.layer, c.depth);
        EXPECT_EQ(result, rgbColor(c.expected, c.expected, c.expected))
            << c.nearValue << " to " << c.farValue << ", layer " << c.layer << " of " << c.depth;
    }
}

TEST(Extrusion, StaysExactAtTheLargestDepth) {
    const int depth = 2147483647;
    const ColorValue black = rgbColor(0, 0, 0);
    const ColorValue white = rgbColor(255, 255, 255);
    EXPECT_EQ(extrusionColor(black, white, 1, depth), black);
    EXPECT_EQ(extrusionColor(black, white, depth, depth), white);
    // 255 * 1073741823 / 2147483647 is just below 127.5, one layer further just above it.
    EXPECT_EQ(extrusionColor(black, white, 1073741823, depth), rgbColor(127, 127, 127));
    EXPECT_EQ(extrusionColor(black, white, 1073741824, depth), rgbColor(128, 128, 128));
}

TEST(Extrusion, ADepthOfZeroHasOnlyTheFarColour) {
    EXPECT_EQ(extrusionColor(rgbColor(1, 2, 3), rgbColor(4, 5, 6), 1, 0), rgbColor(4, 5, 6));
}

} // namespace
} // namespace kelvane::testing
