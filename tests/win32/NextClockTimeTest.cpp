// The clock time of a start turned into seconds, on the Windows program's time zone rules:
// the Linux program's cases (NextClockTime), in a zone with Berlin's summer time.

#include "NextClockTime.h"

#include <gtest/gtest.h>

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

SYSTEMTIME utc(int year, int month, int day, int hour, int minute, int second, int msec = 0) {
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = static_cast<WORD>(second);
    time.wMilliseconds = static_cast<WORD>(msec);
    return time;
}

struct ClockCase {
    const char* name;
    SYSTEMTIME now; // UTC; the comments give Berlin's reading
    int hour;
    int minute;
    std::uint32_t expected;
};

TEST(NextClockTime, CountsRealSecondsToTheNextOne) {
    const TIME_ZONE_INFORMATION zone = berlin();
    const ClockCase cases[] = {
        {"LaterToday", utc(2026, 6, 1, 20, 10, 15), 23, 30, 4785}, // 22:10:15 summer time
        {"FractionDropped", utc(2026, 6, 1, 20, 10, 15, 900), 23, 30, 4785},
        {"NowIsTomorrows", utc(2026, 6, 1, 21, 30, 0), 23, 30, 86400},
        {"JustBefore", utc(2026, 6, 1, 21, 29, 59, 999), 23, 30, 1},
        {"Tomorrow", utc(2026, 6, 1, 21, 45, 0), 7, 0, 26100},
        // Clocks go forward at 02:00 on 29 March: from 01:30 to 03:30 is one hour.
        {"ClocksGoForward", utc(2026, 3, 29, 0, 30, 0), 3, 30, 3600},
        // And back at 03:00 on 25 October: from 01:30 to 03:30 is three hours.
        {"ClocksGoBack", utc(2026, 10, 24, 23, 30, 0), 3, 30, 10800},
        // 02:30 does not exist on 29 March; from 01:30 it comes as 03:30, one hour on.
        {"SkippedTime", utc(2026, 3, 29, 0, 30, 0), 2, 30, 3600},
    };
    for (const ClockCase& c : cases)
        EXPECT_EQ(win32::secondsUntilNext(c.now, c.hour, c.minute, &zone), c.expected) << c.name;
}

} // namespace
} // namespace kelvane::testing
