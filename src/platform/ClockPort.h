#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kelvane {

// A calendar time to the millisecond (SYSTEMTIME without the day of the week).
struct CalendarTime {
    int year = 1601;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    friend bool operator==(const CalendarTime& a, const CalendarTime& b) {
        return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
               a.minute == b.minute && a.second == b.second && a.millisecond == b.millisecond;
    }
};

// The system clock.
class ClockPort {
public:
    // Outcome of a request to set the clock: ok, or the system's reason for refusing.
    struct SetResult {
        bool ok = false;
        std::string reason;
    };
    using SetDone = std::function<void(const SetResult&)>;

    virtual ~ClockPort() = default;

    // GetSystemTime: the current UTC time.
    virtual CalendarTime utcNow() = 0;

    // GetLocalTime: the current local time.
    virtual CalendarTime localNow() = 0;

    // Steps the system clock by `offsetMicroseconds` (positive: forward), counted from the
    // moment the system applies it, so time spent asking the user for authorisation does not
    // matter, and neither do the time zone or its summer time: the clock is UTC. May complete
    // later; `done` runs on the caller's thread.
    virtual void stepClock(std::int64_t offsetMicroseconds, SetDone done) = 0;
};

// Milliseconds since the system started (GetTickCount64): 64 bits, so the count never wraps
// (a 32-bit count would start again from 0 after 49.7 days).
class TickCountPort {
public:
    virtual ~TickCountPort() = default;
    virtual std::uint64_t tickCount() = 0;
};

} // namespace kelvane
