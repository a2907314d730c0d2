#pragma once

#include <cstdint>
#include <string>

namespace kelvane {

// The countdown's fields, in the main window's order and widths.
struct SchedulerState {
    std::uint8_t running = 0;    // the tick works only while this is exactly 1
    std::int8_t secondsLeft = 0; // 0..59
    std::uint16_t hoursLeft = 0; // 0..900
    std::int8_t minutesLeft = 0; // 0..59
};

// The decimal digits of `number`, with a "0" in front below 10: 5 -> "05", 150 -> "150".
std::string twoDigits(int number);

// "HH : MM : SS" from the remaining time, each part through twoDigits.
std::string formatCountdown(const SchedulerState& state);

} // namespace kelvane
