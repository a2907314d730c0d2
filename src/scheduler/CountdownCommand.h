#pragma once

#include "ActionTable.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvane {

class Scheduler;
struct CalendarTime;

// When a countdown started from the command line ends: after a span ("90m", "1h30m", "2h",
// at most the countdown's 900 hours) or at the next time of day "23:30" (to the second).
struct CountdownTime {
    bool atTimeOfDay = false;
    int seconds = 0; // the span
    int hour = 0;    // the time of day
    int minute = 0;
};

// What a start of the program asks for, on its own command line or handed to the running one:
//   (nothing)                                  a plain start; a second start brings the window
//   --shutdown|--reboot|--logoff|--standby [TIME]  a countdown for that action, TIME or the
//                                              time set
//   --cancel, --pause                          as "Cancel Timer" and the tray's "Stop Timer"
//   --help, --version                          answered by the start itself, nothing else runs
struct ProgramCommand {
    enum class Kind { Show, Start, Cancel, Pause, Help, Version };
    Kind kind = Kind::Show;
    PowerAction action = PowerAction::ShutDown; // Start
    std::optional<CountdownTime> time;          // Start; nullopt: the time the edits hold
};

// A command, or the one-line reason why the arguments are none.
struct ParsedCommand {
    std::optional<ProgramCommand> command;
    std::string error;
};

// The arguments after the program's name, UTF-8.
ParsedCommand parseProgramCommand(const std::vector<std::string>& arguments);

// "90m", "1h30m", "2h" (a span of 1 minute to 900 hours; minutes below 60 after hours) or
// "HH:MM" (00:00 to 23:59); nullopt for anything else.
std::optional<CountdownTime> parseCountdownTime(const std::string& text);

// Seconds from `now` (local) until `time`: the span itself, or the next such time of day,
// 1 to 86400 seconds away (a time of day that is now means tomorrow).
int secondsUntil(const CountdownTime& time, const CalendarTime& now);

// Carries out Start, Cancel and Pause on the countdown as the user's commands would: Start
// checks the action's radio, sets the time edits (the span in whole hours and minutes; a
// time of day also sets the seconds left) and starts as the tray's "Start Timer" does.
// Show, Help and Version leave the countdown alone.
void applyProgramCommand(Scheduler& scheduler, const ProgramCommand& command,
                         const CalendarTime& now);

// The command-line help, lines joined by "\n".
std::string programUsage();

} // namespace kelvane
