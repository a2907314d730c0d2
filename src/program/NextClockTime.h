#pragma once

#include "ClockPort.h"

#include <cstdint>

namespace kelvane {

class TimeZonePort;

// Seconds since 1970-01-01 00:00 UTC of `utc` (its milliseconds dropped).
std::int64_t unixSecondsOf(const CalendarTime& utc);

// Whole seconds from `nowUtc` (its milliseconds dropped) to the next `hour`:`minute`:00 of
// local time in `zone`: 1 to 86400, a clock time that is now being tomorrow's. A day with a
// clock change counts its real length; a time the change skips is read with the offset that
// held before it, as the C library's mktime reads it (02:30 where clocks jump from 02:00 to
// 03:00 is 03:30).
std::uint32_t secondsUntilNext(const CalendarTime& nowUtc, int hour, int minute,
                               TimeZonePort& zone);

} // namespace kelvane
