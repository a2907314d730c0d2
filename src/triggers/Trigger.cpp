#include "Trigger.h"

#include <algorithm>

namespace kelvane {

namespace {

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

bool inMinutes(int minutes) {
    return minutes >= 1 && minutes <= kMaxTriggerMinutes;
}

bool canQuiet(const QuietLimits& quiet) {
    if (!quiet.cpuPercent && !quiet.networkBytesPerSecond && !quiet.diskBytesPerSecond)
        return false;
    // Written so that a NaN fails too.
    if (quiet.cpuPercent && !(*quiet.cpuPercent >= 0 && *quiet.cpuPercent <= 100))
        return false;
    if (quiet.networkBytesPerSecond.value_or(0) > kMaxQuietRate ||
        quiet.diskBytesPerSecond.value_or(0) > kMaxQuietRate)
        return false;
    return inMinutes(quiet.minutes);
}

} // namespace

bool isProgramName(std::string_view name) {
    if (name.empty() || name.front() == ' ' || name.back() == ' ')
        return false;
    if (std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return c == '/' || c == '\\' || isControl(c); });
}

bool canRun(const Trigger& trigger) {
    switch (trigger.kind) {
    case TriggerKind::AfterTime:
        return true;
    case TriggerKind::AtClockTime:
        return trigger.clockHour >= 0 && trigger.clockHour <= 23 && trigger.clockMinute >= 0 &&
               trigger.clockMinute <= 59;
    case TriggerKind::WhenAway:
        return inMinutes(trigger.awayMinutes);
    case TriggerKind::WhenProgramEnds:
        return trigger.processId > 0 ? trigger.programName.empty()
                                     : trigger.processId == 0 && isProgramName(trigger.programName);
    case TriggerKind::WhenQuiet:
        return canQuiet(trigger.quiet);
    }
    return false;
}

} // namespace kelvane
