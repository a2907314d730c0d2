#include "SchedulerState.h"

namespace kelvane {

std::string two_digits(int number) {
    std::string digits = std::to_string(number);
    return number < 10 ? "0" + digits : digits;
}

std::string countdown_text(const SchedulerState& state) {
    return two_digits(state.hours_left) + " : " + two_digits(state.minutes_left) + " : " +
           two_digits(state.seconds_left);
}

} // namespace kelvane
