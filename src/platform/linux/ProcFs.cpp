#include "ProcFs.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace kelvane::procfs {

namespace {

// PF_KTHREAD of the kernel's per-task flags (/proc/PID/stat, field 9).
constexpr unsigned long kKernelThreadFlag = 0x00200000;

std::string processPath(ProcessId pid, const char* entry) {
    return "/proc/" + std::to_string(pid) + "/" + entry;
}

std::optional<std::string> readWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string fileName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "PID (COMM) STATE PPID ... FLAGS ...": the name may hold spaces and parentheses, so it ends at
// the last ')'.
bool parseStat(const std::string& stat, ProcessDetails& process) {
    const auto open = stat.find('(');
    const auto close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    process.shortName = stat.substr(open + 1, close - open - 1);
    std::istringstream fields(stat.substr(close + 1));
    std::string state;
    std::string skipped;
    unsigned long flags = 0;
    fields >> state;
    for (int field = 4; field < 9; ++field)
        fields >> skipped;
    fields >> flags;
    if (!fields)
        return false;
    process.hasEnded = state == "Z" || state == "X" || state == "x";
    process.isKernelThread = (flags & kKernelThreadFlag) != 0;
    return true;
}

std::optional<unsigned> realUid(const std::string& status) {
    std::istringstream lines(status);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("Uid:", 0) == 0)
            return static_cast<unsigned>(std::strtoul(line.c_str() + 4, nullptr, 10));
    }
    return std::nullopt;
}

std::vector<std::string> splitArguments(const std::string& cmdline) {
    std::vector<std::string> arguments;
    std::string::size_type start = 0;
    while (start < cmdline.size()) {
        auto end = cmdline.find('\0', start);
        if (end == std::string::npos)
            end = cmdline.size();
        arguments.push_back(cmdline.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

std::string executableFileName(ProcessId pid) {
    char target[4096];
    const ssize_t length = ::readlink(processPath(pid, "exe").c_str(), target, sizeof target);
    if (length <= 0)
        return {}; // another user's process, a kernel thread
    std::string path(target, static_cast<std::size_t>(length));
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() &&
        path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.resize(path.size() - deleted.size());
    return fileName(path);
}

} // namespace

std::vector<ProcessId> processIds() {
    std::vector<ProcessId> pids;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr)
        return pids;
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const unsigned long pid = std::strtoul(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && pid > 0)
            pids.push_back(static_cast<ProcessId>(pid));
    }
    ::closedir(proc);
    std::sort(pids.begin(), pids.end());
    return pids;
}

std::optional<ProcessDetails> readProcess(ProcessId pid) {
    ProcessDetails process;
    process.pid = pid;
    const auto stat = readWhole(processPath(pid, "stat"));
    if (!stat || !parseStat(*stat, process))
        return std::nullopt;
    const auto status = readWhole(processPath(pid, "status"));
    const auto uid = status ? realUid(*status) : std::nullopt;
    if (!uid)
        return std::nullopt;
    process.realUid = *uid;
    if (!process.isKernelThread) {
        process.arguments = splitArguments(readWhole(processPath(pid, "cmdline")).value_or(""));
        process.executableFileName = executableFileName(pid);
    }
    // A process that ended while it was read has an empty command line.
    if (!process.isKernelThread && process.arguments.empty())
        process.hasEnded = true;
    return process;
}

bool answersTo(const ProcessDetails& process, const std::string& name) {
    if (name.empty() || process.isKernelThread)
        return false;
    return process.shortName == name || process.executableFileName == name ||
           (!process.arguments.empty() && fileName(process.arguments.front()) == name);
}

std::vector<ProcessId> processesNamed(const std::string& name) {
    std::vector<ProcessId> named;
    for (const ProcessId pid : processIds()) {
        const auto process = readProcess(pid);
        if (process && !process->hasEnded && answersTo(*process, name))
            named.push_back(pid);
    }
    return named;
}

} // namespace kelvane::procfs
