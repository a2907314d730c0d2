#include "LinuxTickCount.h"

#include <fstream>
#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

// The kernel's own uptime in milliseconds (/proc/uptime counts suspended time as well).
double procUptimeMs() {
    std::ifstream in("/proc/uptime");
    double seconds = -1;
    in >> seconds;
    return seconds * 1000;
}

TEST(LinuxTickCount, CountsMillisecondsSinceTheSystemStarted) {
    const double before = procUptimeMs();
    ASSERT_GT(before, 0) << "no /proc/uptime";
    LinuxTickCount ticks;
    const double count = static_cast<double>(ticks.tickCount());
    const double after = procUptimeMs();
    // /proc/uptime has hundredths of a second; a loaded machine may stall between reads.
    EXPECT_GE(count, before - 1000);
    EXPECT_LE(count, after + 1000);
}

} // namespace
} // namespace kelvane::testing
