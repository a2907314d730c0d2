#pragma once

#include "NtpStamp.h"

#include <cstdint>
#include <string>

namespace kelvane {

// The four timestamps of one request and its reply:
//   t1  the request left    (local clock)     t2  it reached the server (server clock)
//   t3  the reply left      (server clock)    t4  the reply arrived     (local clock)
// and the era of the local clock at t4. Differences are taken in 32.32 fixed point modulo
// 2^64 (RFC 5905 section 6), so an exchange across the 2036 wrap, or in any era, gives the
// same results as one inside an era. The local era decides only where the local clock and the
// server lie 68 years or more apart: the server's t3 is then placed by RFC 4330's rule
// (placedSeconds) and the offset is the one that agrees with it.
//
// Sign conventions: offset is server clock minus local clock (the amount to add to the local
// clock to reach the server's; positive when the local clock is behind); error is local
// clock minus server clock (positive when the local clock is ahead).
struct SntpExchange {
    NtpStamp t1;
    NtpStamp t2;
    NtpStamp t3;
    NtpStamp t4;
    // Whole seconds since 1900 of t4, era included (ntpSecondsOf the arrival's UTC time).
    std::int64_t t4Seconds = 0;

    // Round-trip delay (t4 - t1) - (t3 - t2), the time spent on the network, in seconds.
    double delay() const;

    // ((t2 - t1) + (t3 - t4)) / 2, in seconds and in whole microseconds (rounded to nearest).
    double offset() const;
    std::int64_t offsetMicroseconds() const;

    // -offset(), in seconds.
    double error() const { return -offset(); }

private:
    // The offset within ±68 years, in units of 2^-32 s, and the whole eras to add to it.
    std::int64_t offsetWithinEra() const;
    std::int64_t erasToAdd() const;
};

// The clock error as "%8.3f" formats it: fixed point, three decimals, right-aligned in at
// least 8 characters, with `decimalSeparator` in place of the point.
std::string clockErrorText(double errorSeconds, const std::string& decimalSeparator);

// The round-trip delay as whole milliseconds, round(delay * 1000) with halves to even,
// in plain decimal.
std::string roundTripText(double delaySeconds);

} // namespace kelvane
