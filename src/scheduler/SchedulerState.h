#pragma once

#include <cstdint>
#include <string>

namespace kelvane {

// The countdown's fields, in the main window's order and widths.
struct SchedulerState {
    std::uint8_t running = 0;     // the tick works only while this is exactly 1
    std::int8_t seconds_left = 0; // 0..59
    std::uint16_t hours_left = 0; // 0..900
    std::int8_t minutes_left = 0; // 0..59
};

// The decimal digits of `number`, with a "0" in front below 10: 5 -> "05", 150 -> "150".
std::string two_digits(int number);

// "HH : MM : SS" from the remaining time, each part through two_digits.
std::string countdown_text(const SchedulerState& state);

} // namespace kelvane
