#pragma once

#include "InstancePort.h"

#include <string>
#include <vector>

namespace kelvane {

// The command options, as the command line spells them after "--".
inline constexpr const char* kCommandOptions[] = {"shutdown", "reboot", "logoff", "standby",
                                                  "cancel",   "pause",  "status"};

// One start of the program, once the option syntax has been read: the command for the
// instance (Show for a plain start), or why the arguments make no command.
struct StartRequest {
    InstanceCommand command;
    std::string error; // one line; non-empty: bad input, nothing starts
};

// `commands`: the command options given (names of kCommandOptions, in order); `values`:
// the arguments that are no options (at most the one TIME after an action).
StartRequest requestFromArguments(const std::vector<std::string>& commands,
                                  const std::vector<std::string>& values);

// Checks a start command as it arrives (from the command line or a script): the action is
// one of the four words and the time, when given, is a TIME. Empty when it is sound.
std::string checkStartCommand(const InstanceCommand& command);

// What --help prints.
const char* helpText();
// What --version prints: "kelvane 0.8".
std::string versionText();

// What --status prints for the instance's answer: "reboot: 00 : 01 : 58" while the
// countdown runs, "Timer stopped" otherwise.
std::string statusText(const InstanceReply& reply);
// What --status prints when no instance runs.
inline constexpr const char* kNotRunningStatus = "Timer stopped (Kelvane is not running)";

} // namespace kelvane
