// The local time zone through the Windows time zone rules, in a zone with Berlin's summer time,
// and the clock time of a start counted on them (as the core's tests count it on the same
// rules).

#include "Win32TimeZone.h"

#include "NextClockTime.h"
#include "NextClockTimeCases.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace kelvane::testing {
namespace {

TIME_ZONE_INFORMATION berlin() {
    TIME_ZONE_INFORMATION zone{};
    zone.Bias = -60;
    zone.DaylightBias = -60;
    // Summer time from the last Sunday of March, 02:00, to the last Sunday of October, 03:00.
    zone.DaylightDate = {0, 3, 0, 5, 2, 0, 0, 0};
    zone.StandardDate = {0, 10, 0, 5, 3, 0, 0, 0};
    return zone;
}

TEST(Win32TimeZone, TheOffsetFollowsSummerTime) {
    const TIME_ZONE_INFORMATION rules = berlin();
    Win32TimeZone zone(&rules);
    EXPECT_EQ(zone.utcOffsetAt(unixSecondsOf({2026, 1, 15, 12, 0, 0, 0})), 3600);
    EXPECT_EQ(zone.utcOffsetAt(unixSecondsOf({2026, 6, 1, 12, 0, 0, 0})), 7200);
    EXPECT_EQ(zone.utcOffsetAt(unixSecondsOf({2026, 3, 29, 0, 59, 59, 0})), 3600);
    EXPECT_EQ(zone.utcOffsetAt(unixSecondsOf({2026, 3, 29, 1, 0, 0, 0})), 7200);
    EXPECT_EQ(zone.utcOffsetAt(unixSecondsOf({2026, 10, 25, 1, 0, 0, 0})), 3600);
}

TEST(Win32TimeZone, ClockTimesCountTheDaysRealLength) {
    const TIME_ZONE_INFORMATION rules = berlin();
    Win32TimeZone zone(&rules);
    for (const ClockCase& c : berlinClockCases())
        EXPECT_EQ(secondsUntilNext(c.now, c.hour, c.minute, zone), c.expected) << c.name;
}

} // namespace
} // namespace kelvane::testing
