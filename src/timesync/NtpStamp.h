#pragma once

#include "ClockPort.h"

#include <cstdint>

namespace kelvane {

// An NTP timestamp: whole seconds since 1900-01-01 00:00:00 UTC and a fraction in units of
// 2^-32 s. The seconds are the low 32 bits of the count, with no era number: they wrap to 0
// at 2036-02-07 06:28:16 UTC.
struct NtpStamp {
    std::uint32_t seconds = 0;
    std::uint32_t fraction = 0;

    static constexpr std::size_t kSize = 8;

    bool isZero() const { return seconds == 0 && fraction == 0; }

    // Reads and writes the 8-byte wire form (both halves big-endian).
    static NtpStamp read(const std::uint8_t* bytes);
    void write(std::uint8_t* bytes) const;

    friend bool operator==(const NtpStamp& a, const NtpStamp& b) {
        return a.seconds == b.seconds && a.fraction == b.fraction;
    }
    friend bool operator!=(const NtpStamp& a, const NtpStamp& b) { return !(a == b); }
};

// The stamp of a UTC calendar time: its whole seconds since 1900 (low 32 bits) and its
// milliseconds as round(ms / 1000 * 2^32), halves to even.
NtpStamp ntpNow(const CalendarTime& utc);

// seconds + fraction / 2^32.
double ntpToSeconds(const NtpStamp& stamp);

} // namespace kelvane
