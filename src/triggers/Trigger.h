#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

// When the chosen power action runs.
enum class TriggerKind {
    AfterTime,       // the countdown runs out (the window's hours and minutes, or a TIME)
    AtClockTime,     // the clock next shows clockHour:clockMinute
    WhenAway,        // the user has been idle (no key, no pointer) for awayMinutes
    WhenProgramEnds, // the chosen program has ended
    WhenQuiet,       // the machine has stayed under every limit of `quiet` for its minutes
};

// The longest wait of a trigger, in minutes: the countdown's 900 hours.
inline constexpr int kMaxTriggerMinutes = 900 * 60;
// The highest rate limit, in bytes per second (1048576 MB/s).
inline constexpr std::uint64_t kMaxQuietRate = std::uint64_t{1} << 40;

// WhenQuiet: limits that must all hold at once, without a break, for `minutes`. At least one
// limit is set; a limit holds while the measured value is at or under it.
struct QuietLimits {
    std::optional<double> cpuPercent;                   // busy share of all CPUs, 0..100
    std::optional<std::uint64_t> networkBytesPerSecond; // received + sent, every interface but lo
    std::optional<std::uint64_t> diskBytesPerSecond;    // read + written, whole disks
    int minutes = 5;                                    // 1..kMaxTriggerMinutes

    bool operator==(const QuietLimits& other) const {
        return cpuPercent == other.cpuPercent &&
               networkBytesPerSecond == other.networkBytesPerSecond &&
               diskBytesPerSecond == other.diskBytesPerSecond && minutes == other.minutes;
    }
    bool operator!=(const QuietLimits& other) const { return !(*this == other); }
};

// What the user chose. Every kind's parameters are kept whichever kind is chosen, so that the
// window can offer the last values of each; only the chosen kind's are acted on. Equality
// compares them all.
struct Trigger {
    TriggerKind kind = TriggerKind::AfterTime;
    int clockHour = 0;    // AtClockTime: 0..23
    int clockMinute = 0;  // AtClockTime: 0..59
    int awayMinutes = 30; // WhenAway: 1..kMaxTriggerMinutes
    // WhenProgramEnds: exactly one of the two: a process name (isProgramName: "firefox"), or
    // a process id above 0.
    std::string programName;
    int processId = 0;
    QuietLimits quiet; // WhenQuiet

    bool operator==(const Trigger& other) const {
        return kind == other.kind && clockHour == other.clockHour &&
               clockMinute == other.clockMinute && awayMinutes == other.awayMinutes &&
               programName == other.programName && processId == other.processId &&
               quiet == other.quiet;
    }
    bool operator!=(const Trigger& other) const { return !(*this == other); }
};

// A process's name as the user gives it: not empty, not all digits (that is a process id), no
// "/" or "\" (a name, not a path), no control characters, no blank at either end.
bool isProgramName(std::string_view name);

// The chosen kind's parameters are in their ranges, so the trigger can wait as chosen.
bool canRun(const Trigger& trigger);

} // namespace kelvane
