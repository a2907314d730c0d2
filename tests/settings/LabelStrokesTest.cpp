#include "LabelStrokes.h"

#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;

MATCHER_P3(Stroke, dx, dy, colour, "") {
    return arg.dx == dx && arg.dy == dy && arg.colour == colour;
}

const Rgb kDark{128, 128, 128};
const Rgb kShadow{64, 64, 64};
const Rgb kLight{255, 255, 255};
const Rgb kFont{0, 0, 255};

LabelColours colours(EffectType effect, int depth, Rgb nearColour, Rgb farColour) {
    return {effect, depth, nearColour, farColour, kFont, kDark, kShadow, kLight};
}

TEST(LabelStrokes, ShadowThenTheRecessThenTheText) {
    EXPECT_THAT(labelStrokes(colours(EffectType::Shadow, 5, {}, {})),
                ElementsAre(Stroke(2, 2, kShadow), Stroke(-1, -1, kDark), Stroke(1, 1, kLight),
                            Stroke(0, 0, kFont)));
    EXPECT_THAT(labelStrokes(colours(EffectType::None, 5, {}, {})),
                ElementsAre(Stroke(-1, -1, kDark), Stroke(1, 1, kLight), Stroke(0, 0, kFont)));
}

TEST(LabelStrokes, ExtrusionGoesFromTheFarLayerToTheNearOne) {
    // 10 + (20 - 10) * d / 4: 12.5 and 17.5 round half to even.
    EXPECT_THAT(labelStrokes(colours(EffectType::Extrude, 4, {10, 0, 255}, {20, 255, 0})),
                ElementsAre(Stroke(4, 4, (Rgb{20, 255, 0})), Stroke(3, 3, (Rgb{18, 191, 64})),
                            Stroke(2, 2, (Rgb{15, 128, 128})), Stroke(1, 1, (Rgb{12, 64, 191})),
                            Stroke(-1, -1, kDark), Stroke(1, 1, kLight), Stroke(0, 0, kFont)));
    EXPECT_THAT(labelStrokes(colours(EffectType::Extrude, 0, {1, 2, 3}, {4, 5, 6})),
                ElementsAre(Stroke(-1, -1, kDark), Stroke(1, 1, kLight), Stroke(0, 0, kFont)));
}

TEST(LabelStrokes, ADepthOfNothingGivesTheFarColour) {
    EXPECT_EQ(extrusionColour({1, 2, 3}, {4, 5, 6}, 1, 0), (Rgb{4, 5, 6}));
}

} // namespace
} // namespace kelvane::testing
