// The away trigger over the idle time a desktop reports.

#include "AwayWatch.h"

#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

constexpr std::int64_t kMinute = 60'000;

TEST(AwayWatch, IsMetOnceIdleForItsMinutesAndNotAfterInput) {
    AwayWatch watch(30);
    EXPECT_EQ(watch.status(), "idle 0 of 30 min");
    watch.setIdleMs(12 * kMinute + 59'999);
    EXPECT_FALSE(watch.isMet());
    EXPECT_EQ(watch.status(), "idle 12 of 30 min");
    watch.setIdleMs(30 * kMinute - 1);
    EXPECT_FALSE(watch.isMet());
    watch.setIdleMs(30 * kMinute);
    EXPECT_TRUE(watch.isMet());
    watch.setIdleMs(45 * kMinute);
    EXPECT_EQ(watch.status(), "idle 30 of 30 min");
    // A key pressed: the idle time drops, and the wait starts again.
    watch.setIdleMs(1'500);
    EXPECT_FALSE(watch.isMet());
    EXPECT_EQ(watch.status(), "idle 0 of 30 min");
}

TEST(AwayWatch, ANegativeIdleTimeIsNone) {
    AwayWatch watch(1);
    watch.setIdleMs(-5 * kMinute);
    EXPECT_FALSE(watch.isMet());
    EXPECT_EQ(watch.status(), "idle 0 of 1 min");
}

} // namespace
} // namespace kelvane::testing
