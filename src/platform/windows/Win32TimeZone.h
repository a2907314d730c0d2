#pragma once

#include "TimeZonePort.h"

struct _TIME_ZONE_INFORMATION;

namespace kelvane {

// The local time zone through SystemTimeToTzSpecificLocalTime: the system's own, or the one
// given (the tests' rules).
class Win32TimeZone final : public TimeZonePort {
public:
    // nullptr: the system's zone; otherwise `zone` outlives this.
    explicit Win32TimeZone(const _TIME_ZONE_INFORMATION* zone = nullptr)
        : m_zone(zone) {}

    std::int32_t utcOffsetAt(std::int64_t unixSeconds) override;

private:
    const _TIME_ZONE_INFORMATION* m_zone;
};

} // namespace kelvane
