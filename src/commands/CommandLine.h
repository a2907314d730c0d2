#pragma once

#include "Command.h"
#include "InstancePort.h"

#include <string>
#include <utility>
#include <vector>

namespace kelvane {

// The command options beside the actions' words, as the command line spells them after "--".
inline constexpr const char* kCommandOptions[] = {"cancel", "pause", "status"};

// One start of the program, once the option syntax has been read: the command for the
// instance (Show for a plain start), or why the arguments make no command.
struct StartRequest {
    Command command;
    std::string error; // one line; non-empty: bad input, nothing starts
};

// What one start of the program was asked for on its command line.
struct Invocation {
    enum class Kind {
        Help,    // print helpText() and end
        Version, // print versionText() and end
        Error,   // bad input: print `error` on stderr, end with status 2, start nothing
        Command, // hand `command` to the instance (Show for a plain start)
    };
    Kind kind = Kind::Command;
    Command command;
    std::string error;
};

// The Qt toolkit's own options that take a value ("-platform xcb", "-session 1a2b" from a
// session manager's restore): let through for the application object.
inline const std::vector<std::string> kQtToolkitOptions = {"platform", "display", "session",
                                                           "style"};

// Reads the arguments after the program's name, as both front ends do: "--name" and "-name"
// alike, -h, -? and -v as short forms, "--" ends the options, an option given a value
// ("--reboot=2m") is refused, and the errors read as QCommandLineParser's do ("Unknown option
// 'bogus'."). `toolkitOptions` take a value (the next argument, or after "=") and are passed
// over; a missing value is an error ("Missing value after '-platform'."). The meaning of the
// commands and their TIME is requestFromArguments'.
Invocation readCommandLine(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& toolkitOptions = {});

// `commands`: the command options given (actions' words and names of kCommandOptions, in
// order); `values`: the arguments that are no options (at most the one TIME after an action);
// `triggers`: the trigger options given with their values (at most one, after an action, in
// the place of its TIME: "--reboot --at 23:30", "--shutdown --when-idle 30m").
StartRequest
requestFromArguments(const std::vector<std::string>& commands,
                     const std::vector<std::string>& values,
                     const std::vector<std::pair<std::string, std::string>>& triggers = {});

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
