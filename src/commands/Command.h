#pragma once

#include "InstancePort.h"
#include "PowerPort.h"
#include "TimeArgument.h"
#include "Trigger.h"

#include <optional>
#include <string>

namespace kelvane {

// A command for the program, read once where it comes in (a start's command line, the session's
// channel): from there on its action and its time are checked values.
struct Command {
    using Kind = InstanceCommand::Kind;
    Kind kind = Kind::Show;
    PowerAction action = PowerAction::ShutDown; // Start
    std::optional<TimeArgument> time;           // Start: none runs the time set in the window
    std::optional<Trigger> trigger{};           // Start: wait for this instead of a countdown
    std::string activationToken{};              // Show: see InstanceCommand
};

// How `command` travels on the session's channel: the action's word and the time as it is
// typed ("1h30m", "2h", "45m", "23:30"), or in its place the trigger's option and value as
// typed, without the dashes ("when-idle 30m", "at 23:30").
InstanceCommand wireCommand(const Command& command);

// What came over the channel (from a later start or a script), read: the command, or the one
// line that says why it is none (the action is not one of the four words, the time no TIME).
struct CommandRead {
    std::optional<Command> command;
    std::string error;
};
CommandRead readWireCommand(const InstanceCommand& wire);

// A TIME as it is typed: a length "1h30m", "2h" or "45m", a clock time "23:30".
std::string timeText(const TimeArgument& time);

} // namespace kelvane
