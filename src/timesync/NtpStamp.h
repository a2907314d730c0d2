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

    // Both halves as one 32.32 fixed-point number.
    std::uint64_t fixedPoint() const { return (std::uint64_t{seconds} << 32) | fraction; }

    // Reads and writes the 8-byte wire form (both halves big-endian).
    static NtpStamp read(const std::uint8_t* bytes);
    void write(std::uint8_t* bytes) const;

    friend bool operator==(const NtpStamp& a, const NtpStamp& b) {
        return a.seconds == b.seconds && a.fraction == b.fraction;
    }
    friend bool operator!=(const NtpStamp& a, const NtpStamp& b) { return !(a == b); }
};

// Seconds in one era of the stamp: 2^32.
inline constexpr std::int64_t kNtpEraSeconds = std::int64_t{1} << 32;

// The stamp of a UTC calendar time: its whole seconds since 1900 (low 32 bits) and its
// milliseconds as round(ms / 1000 * 2^32), halves to even.
NtpStamp ntpNow(const CalendarTime& utc);

// The whole seconds since 1900-01-01 00:00:00 UTC of a UTC calendar time, era included:
// not wrapped, negative before 1900. ntpNow keeps the low 32 bits of it.
std::int64_t ntpSecondsOf(const CalendarTime& utc);

// seconds + fraction / 2^32: the seconds within the stamp's era.
double ntpToSeconds(const NtpStamp& stamp);

// a - b in units of 2^-32 s, taken modulo 2^64 as a signed number (RFC 5905 section 6): right
// in whatever eras the two stamps lie, as long as they are less than 68 years apart.
std::int64_t stampDifference(const NtpStamp& a, const NtpStamp& b);

// The whole seconds since 1900 of a stamp that came from elsewhere, its era placed by the rule
// of RFC 4330 section 3: with the top bit of the seconds set, 1968-2036 (era 0); without it,
// 2036-2104 (era 1).
std::int64_t placedSeconds(const NtpStamp& stamp);

} // namespace kelvane
