#include "UptimeText.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

struct UptimeCase {
    std::uint64_t ticks;
    const char* text;
};

class Uptime : public ::testing::TestWithParam<UptimeCase> {};

TEST_P(Uptime, SplitsTheTickCount) {
    EXPECT_EQ(uptimeText(GetParam().ticks), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, Uptime,
    ::testing::Values(UptimeCase{0, "Uptime: 0 Days 0 Hours 0 Minutes 0 Seconds"},
                      UptimeCase{90061000, "Uptime: 1 Days 1 Hours 1 Minutes 1 Seconds"},
                      UptimeCase{59999, "Uptime: 0 Days 0 Hours 0 Minutes 59 Seconds"},
                      UptimeCase{2147483648u, "Uptime: 24 Days 20 Hours 31 Minutes 23 Seconds"},
                      UptimeCase{4294967295u, "Uptime: 49 Days 17 Hours 2 Minutes 47 Seconds"},
                      // Past the 32-bit count: no wrap to 0 after 49.7 days.
                      UptimeCase{4294967296u, "Uptime: 49 Days 17 Hours 2 Minutes 47 Seconds"},
                      UptimeCase{8640000000u, "Uptime: 100 Days 0 Hours 0 Minutes 0 Seconds"},
                      UptimeCase{UINT64_MAX,
                                 "Uptime: 213503982334 Days 14 Hours 25 Minutes 51 Seconds"}));

} // namespace
} // namespace kelvane
