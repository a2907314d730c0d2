#pragma once

#include "TimeZonePort.h"

namespace kelvane {

// The process's local time zone (TZ, else /etc/localtime), as the C library reads it.
class PosixTimeZone final : public TimeZonePort {
public:
    std::int32_t utcOffsetAt(std::int64_t unixSeconds) override;
};

} // namespace kelvane
