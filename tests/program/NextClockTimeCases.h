#pragma once

// The clock times of a start counted in seconds, on Berlin's summer time of 2026 (from 29 March
// 01:00 UTC to 25 October 01:00 UTC): the core's count over a zone of these rules, and the zone
// adapters' rules under the same count.

#include "ClockPort.h"

#include <cstdint>
#include <vector>

namespace kelvane::testing {

struct ClockCase {
    const char* name;
    CalendarTime now; // UTC; the comments give Berlin's reading
    int hour;
    int minute;
    std::uint32_t expected;
};

inline std::vector<ClockCase> berlinClockCases() {
    return {
        {"LaterToday", {2026, 6, 1, 20, 10, 15, 0}, 23, 30, 4785}, // 22:10:15 summer time
        {"FractionDropped", {2026, 6, 1, 20, 10, 15, 900}, 23, 30, 4785},
        {"NowIsTomorrows", {2026, 6, 1, 21, 30, 0, 0}, 23, 30, 86400},
        {"JustBefore", {2026, 6, 1, 21, 29, 59, 999}, 23, 30, 1},
        {"Tomorrow", {2026, 6, 1, 21, 45, 0, 0}, 7, 0, 26100},
        {"OverTheYearsEnd", {2026, 12, 31, 22, 30, 0, 0}, 0, 15, 2700}, // 23:30 winter time
        // Clocks go forward at 02:00 on 29 March: from 01:30 to 03:30 is one hour.
        {"ClocksGoForward", {2026, 3, 29, 0, 30, 0, 0}, 3, 30, 3600},
        // And back at 03:00 on 25 October: from 01:30 to 03:30 is three hours.
        {"ClocksGoBack", {2026, 10, 24, 23, 30, 0, 0}, 3, 30, 10800},
        // 02:30 does not exist on 29 March; from 01:30 it comes as 03:30, one hour on.
        {"SkippedTime", {2026, 3, 29, 0, 30, 0, 0}, 2, 30, 3600},
    };
}

} // namespace kelvane::testing
