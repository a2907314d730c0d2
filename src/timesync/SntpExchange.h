#pragma once

#include <string>

namespace kelvane {

// The four timestamps of one request and its reply, in seconds as ntpToSeconds gives them:
//   t1  the request left    (local clock)     t2  it reached the server (server clock)
//   t3  the reply left      (server clock)    t4  the reply arrived     (local clock)
struct SntpExchange {
    double t1 = 0;
    double t2 = 0;
    double t3 = 0;
    double t4 = 0;

    // Round-trip delay: (t4 - t1) - (t3 - t2), the time spent on the network.
    double delay() const { return (t4 - t1) - (t3 - t2); }

    // Clock offset: ((t2 - t1) + (t3 - t4)) / 2 = server clock minus local clock, the amount
    // to add to the local clock to reach the server's. Positive when the local clock is
    // behind.
    double offset() const { return ((t2 - t1) + (t3 - t4)) / 2; }

    // Clock error: local clock minus server clock, -offset(). Positive when the local clock
    // is ahead.
    double error() const { return -offset(); }
};

// The clock error as "%8.3f" formats it: fixed point, three decimals, right-aligned in at
// least 8 characters, with `decimalSeparator` in place of the point.
std::string clockErrorText(double errorSeconds, const std::string& decimalSeparator);

// The round-trip delay as whole milliseconds, round(delay * 1000) with halves to even,
// in plain decimal.
std::string roundTripText(double delaySeconds);

} // namespace kelvane
