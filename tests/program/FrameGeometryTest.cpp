#include "FrameGeometry.h"

#include <gtest/gtest.h>
#include <ostream>

namespace kelvane {

void PrintTo(const FrameBox& box, std::ostream* os) {
    *os << box.left << "," << box.top << " " << box.width << "x" << box.height;
}

namespace testing {
namespace {

const FrameGeometry kDerode({22, 3, 18, 16, 2});

TEST(FrameGeometry, AddsTheFrameAroundTheClientAndFoldsItAway) {
    EXPECT_EQ(kDerode.windowSize(480, 264, false), (FrameBox{0, 0, 486, 292}));
    EXPECT_EQ(kDerode.windowSize(480, 264, true), (FrameBox{0, 0, 486, 28}));
    EXPECT_EQ(kDerode.clientRect(486, 292), (FrameBox{3, 25, 480, 264}));
    EXPECT_EQ(kDerode.captionRect(486), (FrameBox{3, 3, 480, 22}));
    EXPECT_EQ(kDerode.clientRect(486, 28).height, 0);
}

TEST(FrameGeometry, PutsTheSystemMenuLeftAndRollUpBesideMinimizeRight) {
    EXPECT_EQ(kDerode.buttonRect(CaptionButtonKind::SystemMenu, 480), (FrameBox{3, 3, 18, 16}));
    EXPECT_EQ(kDerode.buttonRect(CaptionButtonKind::Minimize, 480), (FrameBox{459, 3, 18, 16}));
    EXPECT_EQ(kDerode.buttonRect(CaptionButtonKind::RollUp, 480), (FrameBox{439, 3, 18, 16}));
}

struct SnapCase {
    const char* name;
    FrameBox window;
    int left;
    int top;
};

// Test names (also in CTest) show the case by its name.
void PrintTo(const SnapCase& c, std::ostream* os) {
    *os << c.name;
}

class Snapping : public ::testing::TestWithParam<SnapCase> {};

// A 1280 x 800 screen with a 24-pixel panel on top: the work area starts at y = 24.
TEST_P(Snapping, MovesEdgesWithinTenPixelsOntoTheWorkArea) {
    const FrameBox area{0, 24, 1280, 776};
    const FrameBox& window = GetParam().window;
    EXPECT_EQ(FrameGeometry::snapped(window, area, 10),
              (FrameBox{GetParam().left, GetParam().top, window.width, window.height}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Snapping,
    ::testing::Values(
        SnapCase{"FarFromEveryEdge", {300, 200, 486, 292}, 300, 200},
        SnapCase{"NearLeft", {7, 200, 486, 292}, 0, 200},
        SnapCase{"TenFromLeft", {10, 200, 486, 292}, 0, 200},
        SnapCase{"ElevenFromLeft", {11, 200, 486, 292}, 11, 200},
        SnapCase{"PastLeft", {-6, 200, 486, 292}, 0, 200},
        SnapCase{"NearRight", {1280 - 486 - 4, 200, 486, 292}, 1280 - 486, 200},
        SnapCase{"PastRight", {1280 - 486 + 9, 200, 486, 292}, 1280 - 486, 200},
        SnapCase{"NearThePanel", {300, 30, 486, 292}, 300, 24},
        SnapCase{"NearBottom", {300, 800 - 292 - 8, 486, 292}, 300, 800 - 292},
        SnapCase{"IntoTheCorner", {1280 - 486 + 3, 800 - 292 + 2, 486, 292}, 1280 - 486, 800 - 292},
        SnapCase{"AsWideAsTheArea", {5, 200, 1280, 292}, 0, 200}),
    [](const ::testing::TestParamInfo<SnapCase>& c) { return c.param.name; });

} // namespace
} // namespace testing
} // namespace kelvane
