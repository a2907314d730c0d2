#pragma once

#include "Trigger.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

// The trigger options, as the command line spells them after "--".
inline constexpr const char* kTriggerOptions[] = {"at", "when-idle", "when-ends", "when-quiet"};

// True for a name of kTriggerOptions (without its dashes).
bool isTriggerOption(std::string_view name);

struct TriggerParse {
    std::optional<Trigger> trigger;
    std::string error; // one line when `trigger` is empty, naming the bad part
};

// Reads a trigger option and its value as typed on the command line or sent on the session's
// channel. `option` is a name of kTriggerOptions, with or without its "-" or "--":
//   at 23:30          AtClockTime: H:MM or HH:MM
//   when-idle 30m     WhenAway: whole hours and/or minutes, in that order, each followed by its
//                     letter ("30m", "1h", "1h30m", "90m"), from a minute up to 900 hours
//   when-ends firefox WhenProgramEnds: a process name (isProgramName), or all digits for a
//                     process id ("4242")
//   when-quiet cpu=5%,net=50KB/s,disk=1MB/s,for=5m
//                     WhenQuiet: comma-separated key=value parts in any order, blanks around
//                     them allowed, keys in any case; at least one of cpu, net and disk, and
//                     `for` (a length as for when-idle). cpu is a percentage 0..100 ("5%", the
//                     "%" optional); net and disk are rates (readRate).
// The other parameters of the trigger keep their defaults.
TriggerParse parseTriggerOption(std::string_view option, std::string_view value);

// The option (a name of kTriggerOptions) and value that parseTriggerOption reads back as
// the trigger.
struct TriggerWords {
    std::string option;
    std::string value;
};

// The words of `trigger`, for a trigger that canRun: parseTriggerOption of them gives the
// chosen kind and its parameters back, equal. nullopt for AfterTime, which travels as the
// countdown's TIME.
std::optional<TriggerWords> triggerWords(const Trigger& trigger);

// A rate as typed: a number with up to three decimal places and its unit, B/s, KB/s or MB/s
// (in any case, a blank before the unit allowed): "512B/s", "50KB/s", "1.5 MB/s". 1 KB is 1024
// bytes and 1 MB 1024 KB, as the system monitors count. Rounded to whole bytes per second;
// nullopt for any other text, or a rate above kMaxQuietRate.
std::optional<std::uint64_t> readRate(std::string_view text);
// The shortest text in the largest unit that readRate reads back as `bytesPerSecond`:
// 51200 -> "50KB/s", 1572864 -> "1.5MB/s", 700 -> "700B/s".
std::string rateWords(std::uint64_t bytesPerSecond);

// A percentage 0..100 as typed: up to three decimal places, "%" optional ("5%", "2.5%", "5").
std::optional<double> readPercent(std::string_view text);
// "5%", "2.5%": the shortest text, to a thousandth, that readPercent reads back.
std::string percentWords(double percent);

} // namespace kelvane
