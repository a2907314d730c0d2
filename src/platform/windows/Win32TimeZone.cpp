#include "Win32TimeZone.h"

#include <windows.h>

namespace kelvane {

namespace {

constexpr long long kTicksPerSecond = 10000000; // FILETIME counts 100 ns
constexpr long long kUnixEpoch = 11644473600LL; // 1601-01-01 to 1970-01-01, in seconds

long long ticksOf(const SYSTEMTIME& time) {
    FILETIME file{};
    SystemTimeToFileTime(&time, &file);
    return static_cast<long long>((static_cast<unsigned long long>(file.dwHighDateTime) << 32) |
                                  file.dwLowDateTime);
}

} // namespace

std::int32_t Win32TimeZone::utcOffsetAt(std::int64_t unixSeconds) {
    const auto ticks =
        static_cast<unsigned long long>((unixSeconds + kUnixEpoch) * kTicksPerSecond);
    const FILETIME file{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utc{};
    SYSTEMTIME local{};
    if (!FileTimeToSystemTime(&file, &utc) ||
        !SystemTimeToTzSpecificLocalTime(m_zone, &utc, &local))
        return 0;
    return static_cast<std::int32_t>((ticksOf(local) - ticksOf(utc)) / kTicksPerSecond);
}

} // namespace kelvane
