#pragma once

#include "CommandLine.h"
#include "InstancePort.h"

#include <optional>
#include <string>

namespace kelvane {

// Where one start of the program speaks to whoever started it: its standard output and
// error, or what stands for them on the platform. Texts come with their line ends ("\n").
class StartOutput {
public:
    virtual ~StartOutput() = default;
    virtual void printOut(const std::string& text) = 0;
    virtual void printError(const std::string& text) = 0;
};

// The steps of a start that come before any window, the same for both front ends. Exit
// statuses: 0 done, 1 the running program refused or did not answer, 2 bad input.

// "kelvane: <reason>" on the error stream.
void reportProblem(StartOutput& output, const std::string& reason);

// Help and version are printed (status 0) and bad input reported (status 2) before anything
// else; nullopt for a command, which the start goes on with.
std::optional<int> answerAtOnce(const Invocation& invocation, StartOutput& output);

// Hands `command` to the session's running program: this start's exit status (a status
// reply printed), or nullopt when no program runs.
std::optional<int> handOver(InstancePort& instance, const Command& command, StartOutput& output);

// --status: prints the running program's answer, or kNotRunningStatus when none runs. It
// never starts the program. Its exit status.
int queryStatus(InstancePort& instance, StartOutput& output);

// Makes this start the session's program, the commands of later starts going to `receive`, or
// hands `command` to the program that runs. nullopt: this start goes on as the program
// (serving, or on its own when the session offers no channel, which is reported); otherwise
// this start's exit status.
std::optional<int> claimOrHandOver(InstancePort& instance, const Command& command,
                                   const InstancePort::Handler& receive, StartOutput& output);

} // namespace kelvane
