#pragma once

#include <cstdint>
#include <windows.h>

namespace kelvane::win32 {

// Whole seconds from `nowUtc` (its milliseconds dropped) to the next `hour`:`minute`:00 of
// local time in `zone` (nullptr: the system's own): 1 to 86400, a clock time that is now
// being tomorrow's. A day with a clock change counts its real length; a time the change
// skips counts as the moment after the gap. As the Linux program counts (NextClockTime).
std::uint32_t secondsUntilNext(const SYSTEMTIME& nowUtc, int hour, int minute,
                               const TIME_ZONE_INFORMATION* zone = nullptr);

} // namespace kelvane::win32
