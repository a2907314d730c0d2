#include "NextClockTime.h"

#include "TimeZonePort.h"

#include <optional>

namespace kelvane {

namespace {

constexpr std::int64_t kDay = 86400;

// Days from 1970-01-01 to the proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// The instant whose local reading is `reading` (seconds of local time counted as from 1970),
// if the zone has one.
std::optional<std::int64_t> instantOf(std::int64_t reading, std::int32_t guess,
                                      TimeZonePort& zone) {
    std::int32_t offset = guess;
    // Two rounds settle on an offset that holds at its own instant, where there is one.
    for (int round = 0; round < 2; ++round) {
        offset = zone.utcOffsetAt(reading - offset);
        if (zone.utcOffsetAt(reading - offset) == offset)
            return reading - offset;
    }
    return std::nullopt;
}

} // namespace

std::int64_t unixSecondsOf(const CalendarTime& utc) {
    return daysFromCivil(utc.year, utc.month, utc.day) * kDay + utc.hour * 3600 + utc.minute * 60 +
           utc.second;
}

std::uint32_t secondsUntilNext(const CalendarTime& nowUtc, int hour, int minute,
                               TimeZonePort& zone) {
    const std::int64_t from = unixSecondsOf(nowUtc);
    const std::int32_t offsetNow = zone.utcOffsetAt(from);
    const std::int64_t today = floorDiv(from + offsetNow, kDay) * kDay;
    // Today's, else tomorrow's: the instant each reading stands for, the day's real length
    // between them.
    for (int day = 0; day < 2; ++day) {
        const std::int64_t reading = today + day * kDay + hour * 3600 + minute * 60;
        const std::int64_t at = instantOf(reading, offsetNow, zone).value_or(reading - offsetNow);
        if (at > from)
            return static_cast<std::uint32_t>(at - from);
    }
    return static_cast<std::uint32_t>(kDay);
}

} // namespace kelvane
