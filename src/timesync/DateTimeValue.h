#pragma once

#include "ClockPort.h"

#include <cstdint>

namespace kelvane {

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar (negative
// before it). `month` 1..12, `day` 1..31.
std::int64_t daysFromCivil(std::int64_t year, int month, int day);

// A calendar date and time as one count of milliseconds, so that sums carry across midnight,
// month and year ends before the value is split into fields again. The count has no time
// zone: a local reading stays local, a UTC reading stays UTC.
class DateTimeValue final {
public:
    static constexpr std::int64_t kMsPerDay = 86400000;

    DateTimeValue() = default;
    static DateTimeValue fromCalendar(const CalendarTime& time);
    // Milliseconds since 1970-01-01 00:00:00.000 of the same calendar.
    static DateTimeValue fromMilliseconds(std::int64_t ms) { return DateTimeValue(ms); }

    std::int64_t milliseconds() const { return m_ms; }
    CalendarTime calendar() const;

    DateTimeValue plusMilliseconds(std::int64_t ms) const { return DateTimeValue(m_ms + ms); }
    // `seconds` rounded to the nearest millisecond.
    DateTimeValue plusSeconds(double seconds) const;

    friend bool operator==(DateTimeValue a, DateTimeValue b) { return a.m_ms == b.m_ms; }
    friend bool operator!=(DateTimeValue a, DateTimeValue b) { return a.m_ms != b.m_ms; }

private:
    explicit DateTimeValue(std::int64_t ms)
        : m_ms(ms) {}
    std::int64_t m_ms = 0;
};

} // namespace kelvane
