#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

// The TIME of a start command: a length ("90m", "1h30m", "2h") or a clock time ("23:30").
struct TimeArgument {
    enum class Kind { Length, ClockTime };
    Kind kind = Kind::Length;
    // Length: at least one minute, at most the countdown's 900 hours, minutes below 60
    // ("90m" gives 1 hour 30 minutes). ClockTime: hour 0..23, minute 0..59.
    int hours = 0;
    int minutes = 0;

    bool operator==(const TimeArgument& other) const {
        return kind == other.kind && hours == other.hours && minutes == other.minutes;
    }
};

struct TimeParse {
    std::optional<TimeArgument> time;
    std::string error; // one line when `time` is empty
};

// Reads a TIME as typed. Lengths are whole hours and/or minutes, in that order, each
// followed by its letter ("h", "m", either case); a clock time is H:MM or HH:MM.
TimeParse parseTimeArgument(std::string_view text);

// The longest countdown, in hours.
inline constexpr int kMaxCountdownHours = 900;

} // namespace kelvane
