#include "NextClockTime.h"

namespace kelvane::win32 {

namespace {

constexpr long long kTicksPerSecond = 10000000; // FILETIME counts 100 ns

long long ticksOf(const SYSTEMTIME& time) {
    FILETIME file{};
    SystemTimeToFileTime(&time, &file);
    return static_cast<long long>((static_cast<unsigned long long>(file.dwHighDateTime) << 32) |
                                  file.dwLowDateTime);
}

SYSTEMTIME timeOf(long long ticks) {
    const auto value = static_cast<unsigned long long>(ticks);
    FILETIME file{static_cast<DWORD>(value & 0xFFFFFFFFu), static_cast<DWORD>(value >> 32)};
    SYSTEMTIME time{};
    FileTimeToSystemTime(&file, &time);
    return time;
}

} // namespace

std::uint32_t secondsUntilNext(const SYSTEMTIME& nowUtc, int hour, int minute,
                               const TIME_ZONE_INFORMATION* zone) {
    SYSTEMTIME now = nowUtc;
    now.wMilliseconds = 0;
    SYSTEMTIME local{};
    SystemTimeToTzSpecificLocalTime(zone, &now, &local);
    const long long offset = ticksOf(local) - ticksOf(now);
    local.wHour = static_cast<WORD>(hour);
    local.wMinute = static_cast<WORD>(minute);
    local.wSecond = 0;
    // Today's, else tomorrow's: the instant each reading stands for, the day's real length
    // between them.
    for (int day = 0; day < 2; ++day) {
        const SYSTEMTIME reading = timeOf(ticksOf(local) + day * 86400 * kTicksPerSecond);
        SYSTEMTIME instant{};
        TzSpecificLocalTimeToSystemTime(zone, &reading, &instant);
        long long at = ticksOf(instant);
        // A reading the clock skips does not come back from its instant: it is read with
        // now's offset, as the C library's mktime reads it (02:30 where clocks jump from
        // 02:00 to 03:00 is 03:30).
        SYSTEMTIME back{};
        SystemTimeToTzSpecificLocalTime(zone, &instant, &back);
        if (ticksOf(back) != ticksOf(reading))
            at = ticksOf(reading) - offset;
        const long long seconds = (at - ticksOf(now)) / kTicksPerSecond;
        if (seconds > 0)
            return static_cast<std::uint32_t>(seconds);
    }
    return 86400;
}

} // namespace kelvane::win32
