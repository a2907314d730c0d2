#include "LabelStrokes.h"

#include "ColorNames.h"

#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;

MATCHER_P3(Stroke, dx, dy, colour, "") {
    return arg.dx == dx && arg.dy == dy && arg.colour == colour;
}

const ColorValue kDark = rgbColor(128, 128, 128);
const ColorValue kShadow = rgbColor(64, 64, 64);
const ColorValue kLight = rgbColor(255, 255, 255);
const ColorValue kFont = rgbColor(0, 0, 255);

LabelColours colours(EffectType effect, int depth, ColorValue nearColour, ColorValue farColour) {
    return {effect, depth, nearColour, farColour, kFont, kDark, kShadow, kLight};
}

TEST(LabelStrokes, ShadowThenTheRecessThenTheText) {
    EXPECT_THAT(labelStrokes(colours(EffectType::Shadow, 5, 0, 0)),
                ElementsAre(Stroke(2, 2, kShadow), Stroke(-1, -1, kDark), Stroke(1, 1, kLight),
                            Stroke(0, 0, kFont)));
    EXPECT_THAT(labelStrokes(colours(EffectType::None, 5, 0, 0)),
                ElementsAre(Stroke(-1, -1, kDark), Stroke(1, 1, kLight), Stroke(0, 0, kFont)));
}

TEST(LabelStrokes, ExtrusionGoesFromTheFarLayerToTheNearOne) {
    // 10 + (20 - 10) * d / 4: 12.5 and 17.5 round half to even.
    EXPECT_THAT(
        labelStrokes(colours(EffectType::Extrude, 4, rgbColor(10, 0, 255), rgbColor(20, 255, 0))),
        ElementsAre(Stroke(4, 4, rgbColor(20, 255, 0)), Stroke(3, 3, rgbColor(18, 191, 64)),
                    Stroke(2, 2, rgbColor(15, 128, 128)), Stroke(1, 1, rgbColor(12, 64, 191)),
                    Stroke(-1, -1, kDark), Stroke(1, 1, kLight), Stroke(0, 0, kFont)));
    EXPECT_THAT(labelStrokes(colours(EffectType::Extrude, 0, rgbColor(1, 2, 3), rgbColor(4, 5, 6))),
                ElementsAre(Stroke(-1, -1, kDark), Stroke(1, 1, kLight), Stroke(0, 0, kFont)));
    // No near colour mixes from black.
    EXPECT_THAT(labelStrokes(colours(EffectType::Extrude, 2, kClNone, rgbColor(200, 100, 50)))[1],
                Stroke(1, 1, rgbColor(100, 50, 25)));
}

} // namespace
} // namespace kelvane::testing
