#pragma once

#include "Trigger.h"

#include <ostream>
#include <string>

namespace kelvane {

// For the failure messages: every field.
inline void PrintTo(const Trigger& trigger, std::ostream* out) {
    const QuietLimits& quiet = trigger.quiet;
    *out << "{kind " << static_cast<int>(trigger.kind) << ", clock " << trigger.clockHour << ":"
         << trigger.clockMinute << ", away " << trigger.awayMinutes << ", program '"
         << trigger.programName << "' id " << trigger.processId << ", quiet cpu "
         << (quiet.cpuPercent ? std::to_string(*quiet.cpuPercent) : "-") << " net "
         << (quiet.networkBytesPerSecond ? std::to_string(*quiet.networkBytesPerSecond) : "-")
         << " disk " << (quiet.diskBytesPerSecond ? std::to_string(*quiet.diskBytesPerSecond) : "-")
         << " for " << quiet.minutes << "}";
}

} // namespace kelvane

namespace kelvane::testing {

// Triggers as the tests write them: the kind and its parameters, the rest at their defaults.

inline Trigger atClock(int hour, int minute) {
    Trigger trigger;
    trigger.kind = TriggerKind::AtClockTime;
    trigger.clockHour = hour;
    trigger.clockMinute = minute;
    return trigger;
}

inline Trigger whenAway(int minutes) {
    Trigger trigger;
    trigger.kind = TriggerKind::WhenAway;
    trigger.awayMinutes = minutes;
    return trigger;
}

inline Trigger whenEnds(std::string name) {
    Trigger trigger;
    trigger.kind = TriggerKind::WhenProgramEnds;
    trigger.programName = std::move(name);
    return trigger;
}

inline Trigger whenProcessEnds(int id) {
    Trigger trigger;
    trigger.kind = TriggerKind::WhenProgramEnds;
    trigger.processId = id;
    return trigger;
}

inline Trigger whenQuiet(const QuietLimits& limits) {
    Trigger trigger;
    trigger.kind = TriggerKind::WhenQuiet;
    trigger.quiet = limits;
    return trigger;
}

inline QuietLimits quietLimits(std::optional<double> cpu, std::optional<std::uint64_t> network,
                               std::optional<std::uint64_t> disk, int minutes) {
    QuietLimits limits;
    limits.cpuPercent = cpu;
    limits.networkBytesPerSecond = network;
    limits.diskBytesPerSecond = disk;
    limits.minutes = minutes;
    return limits;
}

inline constexpr std::uint64_t kKB = 1024;
inline constexpr std::uint64_t kMB = 1024 * 1024;

} // namespace kelvane::testing
