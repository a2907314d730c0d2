#include "TimeArgument.h"

#include <cstdint>

namespace kelvane {

namespace {

constexpr const char* kForms = "use 90m, 1h30m, 2h or a clock time such as 23:30";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A run of digits at `pos`, its value held at `cap` once it grows past it; false when
// there is none.
bool readNumber(std::string_view text, std::size_t& pos, std::int64_t cap, std::int64_t& value) {
    const std::size_t start = pos;
    value = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        value = value * 10 + (text[pos] - '0');
        if (value > cap)
            value = cap;
        ++pos;
    }
    return pos > start;
}

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

TimeParse failure(std::string error) {
    return {std::nullopt, std::move(error)};
}

TimeParse clockTime(std::string_view text) {
    const std::size_t colon = text.find(':');
    const std::string_view hour = text.substr(0, colon);
    const std::string_view minute = text.substr(colon + 1);
    auto allDigits = [](std::string_view part) {
        for (const char c : part) {
            if (!isDigit(c))
                return false;
        }
        return true;
    };
    if (hour.empty() || hour.size() > 2 || minute.size() != 2 || !allDigits(hour) ||
        !allDigits(minute))
        return failure(quoted(text) + " is not a time: " + kForms);
    const int h = hour.size() == 1 ? hour[0] - '0' : (hour[0] - '0') * 10 + (hour[1] - '0');
    const int m = (minute[0] - '0') * 10 + (minute[1] - '0');
    if (h > 23 || m > 59)
        return failure(quoted(text) + " is not a clock time: hours go up to 23, minutes to 59");
    return {TimeArgument{TimeArgument::Kind::ClockTime, h, m}, {}};
}

} // namespace

TimeParse parseTimeArgument(std::string_view text) {
    if (text.empty())
        return failure(std::string("no time given: ") + kForms);
    if (text.find(':') != std::string_view::npos)
        return clockTime(text);

    // Both parts are held just past the limit, so that no number can overflow.
    constexpr std::int64_t cap = std::int64_t{kMaxCountdownHours} * 60 + 1;
    std::int64_t hours = 0;
    std::int64_t minutes = 0;
    bool sawHours = false;
    bool sawMinutes = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::int64_t value = 0;
        if (!readNumber(text, pos, cap, value) || pos == text.size())
            return failure(quoted(text) + " is not a time: " + kForms);
        const char unit = text[pos++];
        if ((unit == 'h' || unit == 'H') && !sawHours && !sawMinutes) {
            hours = value;
            sawHours = true;
        } else if ((unit == 'm' || unit == 'M') && !sawMinutes) {
            minutes = value;
            sawMinutes = true;
        } else {
            return failure(quoted(text) + " is not a time: " + kForms);
        }
    }
    const std::int64_t total = hours * 60 + minutes;
    if (total > std::int64_t{kMaxCountdownHours} * 60)
        return failure(quoted(text) + " is longer than the countdown's " +
                       std::to_string(kMaxCountdownHours) + " hours");
    if (total == 0)
        return failure(quoted(text) + " is too short: the countdown needs at least a minute");
    return {TimeArgument{TimeArgument::Kind::Length, static_cast<int>(total / 60),
                         static_cast<int>(total % 60)},
            {}};
}

} // namespace kelvane
