#pragma once

#include <cstdint>

namespace kelvane {

// The rules of the local time zone.
class TimeZonePort {
public:
    virtual ~TimeZonePort() = default;
    // How far local time is ahead of UTC at the instant `unixSeconds` (seconds since
    // 1970-01-01 00:00 UTC), in seconds: negative west of Greenwich, and an hour more than the
    // zone's standard while summer time holds.
    virtual std::int32_t utcOffsetAt(std::int64_t unixSeconds) = 0;
};

} // namespace kelvane
