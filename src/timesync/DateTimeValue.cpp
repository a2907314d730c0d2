#include "DateTimeValue.h"

#include <cmath>

namespace kelvane {

namespace {

// Floor division, so that times before 1970 split into the right day.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

// Counts in 400-year eras that start on 1 March, so the leap day is the last day of a year
// and month lengths follow a fixed pattern from March on.
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yearOfEra = y - era * 400;                        // 0..399
    const std::int64_t marchMonth = month > 2 ? month - 3 : month + 9;   // 0..11
    const std::int64_t dayOfYear = (153 * marchMonth + 2) / 5 + day - 1; // 0..365
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

DateTimeValue DateTimeValue::fromCalendar(const CalendarTime& time) {
    const std::int64_t days = daysFromCivil(time.year, time.month, time.day);
    const std::int64_t msOfDay =
        ((static_cast<std::int64_t>(time.hour) * 60 + time.minute) * 60 + time.second) * 1000 +
        time.millisecond;
    return DateTimeValue(days * kMsPerDay + msOfDay);
}

CalendarTime DateTimeValue::calendar() const {
    const std::int64_t days = floorDiv(m_ms, kMsPerDay);
    std::int64_t msOfDay = m_ms - days * kMsPerDay;

    const std::int64_t z = days + 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t marchMonth = (5 * dayOfYear + 2) / 153;

    CalendarTime t;
    t.day = static_cast<int>(dayOfYear - (153 * marchMonth + 2) / 5 + 1);
    t.month = static_cast<int>(marchMonth < 10 ? marchMonth + 3 : marchMonth - 9);
    t.year = static_cast<int>(yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0));
    t.millisecond = static_cast<int>(msOfDay % 1000);
    msOfDay /= 1000;
    t.second = static_cast<int>(msOfDay % 60);
    msOfDay /= 60;
    t.minute = static_cast<int>(msOfDay % 60);
    t.hour = static_cast<int>(msOfDay / 60);
    return t;
}

DateTimeValue DateTimeValue::plusSeconds(double seconds) const {
    return DateTimeValue(m_ms + std::llround(seconds * 1000.0));
}

} // namespace kelvane
