#include "SchedulerState.h"

namespace kelvane {

std::string twoDigits(int number) {
    std::string digits = std::to_string(number);
    return number < 10 ? "0" + digits : digits;
}

std::string formatCountdown(const SchedulerState& state) {
    return twoDigits(state.hoursLeft) + " : " + twoDigits(state.minutesLeft) + " : " +
           twoDigits(state.secondsLeft);
}

} // namespace kelvane
