#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvane {

// The system's id of a running process (Linux pid_t, Windows DWORD).
using ProcessId = std::uint32_t;

// One of the user's running programs, as the picker lists it.
struct RunningProgram {
    ProcessId pid = 0;
    // The system's short name of the process (Linux: /proc/PID/comm, at most 15 bytes).
    std::string name;
    // Its arguments joined by spaces, the program first.
    std::string commandLine;
    // The title of one of its windows, where the window system tells it cheaply; else empty.
    std::string windowTitle;
};

// A watch that has begun. Destroying it stops watching: no callback runs after that.
class ProcessWatch {
public:
    virtual ~ProcessWatch() = default;
    // The processes followed at this moment (a name's processes change as they end and start).
    virtual std::vector<ProcessId> watchedProcesses() const = 0;
};

// Why a watch could not begin.
enum class WatchFailure {
    None,
    NoSuchProcess, // nothing of that id or name runs
    NotPermitted,  // the system refuses to let this program follow that process
    SystemError,   // anything else: a kernel without the means, no descriptors left
};

// What the user is told when a watch finds nothing to follow, the same on every host.
inline constexpr const char* kNoProgramNameMessage = "No program name was given.";
inline std::string noProcessWithIdMessage(const std::string& id) {
    return "No program with process id " + id + " is running.";
}
inline std::string noProgramNamedMessage(const std::string& name) {
    return "No program named \"" + name + "\" is running.";
}

// Running programs, and the end of one of them.
class ProcessWatchPort {
public:
    // Runs once, on the user-interface thread, never inside the call that began the watch. It
    // may destroy the watch.
    using Ended = std::function<void()>;

    struct Started {
        std::unique_ptr<ProcessWatch> watch; // null when the watch did not begin
        WatchFailure failure = WatchFailure::None;
        std::string message; // the failure in plain words for the user; empty without one
    };

    virtual ~ProcessWatchPort() = default;

    // The user's own running programs, in process id order; this program among them.
    virtual std::vector<RunningProgram> runningPrograms() const = 0;

    // Calls `ended` once that process has ended. A process that has ended but not yet been
    // reaped by its parent counts as ended.
    virtual Started watchProcess(ProcessId pid, Ended ended) = 0;

    // Calls `ended` once every running process of that name has ended, any user's: the name
    // matches the system's short name, the file name of the executable or of the command's
    // first word. When the last one ends, the name is looked for once more, so that a program
    // restarting at that moment keeps the watch going with its new processes.
    virtual Started watchName(const std::string& name, Ended ended) = 0;
};

} // namespace kelvane
