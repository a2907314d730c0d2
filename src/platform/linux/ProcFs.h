#pragma once

#include "ProcessWatchPort.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvane::procfs {

// What /proc tells of one process.
struct ProcessDetails {
    ProcessId pid = 0;
    unsigned realUid = 0;
    std::string shortName;              // comm: at most 15 bytes
    std::vector<std::string> arguments; // cmdline; empty for kernel threads and zombies
    std::string executableFileName;     // of /proc/PID/exe; empty where it may not be read
    bool hasEnded = false;              // a zombie, or gone while it was read
    bool isKernelThread = false;
};

// Every process id /proc shows (thread group leaders only), in ascending order.
std::vector<ProcessId> processIds();

// The details of `pid`; nullopt when no such process exists (any more).
std::optional<ProcessDetails> readProcess(ProcessId pid);

// Whether the process answers to `name`: its short name, the file name of its executable
// (without the " (deleted)" of an executable replaced since it started) or that of its first
// argument.
bool answersTo(const ProcessDetails& process, const std::string& name);

// The running processes that answer to `name`, any user's.
std::vector<ProcessId> processesNamed(const std::string& name);

} // namespace kelvane::procfs
