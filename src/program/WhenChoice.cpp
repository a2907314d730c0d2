#include "WhenChoice.h"

#include "TriggerWords.h"

#include <algorithm>
#include <climits>
#include <map>

namespace kelvane {

const std::array<WhenRow, 5>& whenRows() {
    static const std::array<WhenRow, 5> rows{{
        {TriggerKind::AfterTime, "after_time", "after the time set"},
        {TriggerKind::AtClockTime, "at_clock", "at a clock time"},
        {TriggerKind::WhenAway, "when_away", "when I have been away for"},
        {TriggerKind::WhenProgramEnds, "when_ends", "when a program ends"},
        {TriggerKind::WhenQuiet, "when_quiet", "when the computer is quiet"},
    }};
    return rows;
}

namespace {

// The fields' examples for a limit not set.
constexpr const char* kCpuExample = "5%";
constexpr const char* kNetworkExample = "50KB/s";
constexpr const char* kDiskExample = "1MB/s";

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

bool lessByName(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
        return lower(x) < lower(y);
    });
}

// The program field into the trigger; the problem with it, or empty.
std::string takeProgram(const std::string& typed, const std::vector<ProgramEntry>& entries,
                        Trigger& trigger) {
    const std::string text = trimmed(typed);
    std::string name = text;
    for (const ProgramEntry& entry : entries)
        if (entry.label == text)
            name = entry.name;
    if (name.empty())
        return "Choose a program from the list, or type its name or process id.";
    if (std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        long long pid = 0;
        for (const char c : name)
            pid = std::min<long long>(pid * 10 + (c - '0'), INT_MAX + 1LL);
        if (pid == 0 || pid > INT_MAX)
            return quoted(name) + " is not a process id.";
        trigger.processId = static_cast<int>(pid);
        trigger.programName.clear();
        return {};
    }
    if (!isProgramName(name))
        return quoted(name) + " is not a program's name or a process id.";
    trigger.programName = name;
    trigger.processId = 0;
    return {};
}

// A ticked limit that reads sets it, one not ticked clears it; one that does not read stays.
template <typename Value, typename Read>
std::string takeLimit(bool limited, const std::string& typed, Read read,
                      std::optional<Value>& limit, const char* what) {
    if (!limited) {
        limit.reset();
        return {};
    }
    const std::string text = trimmed(typed);
    const std::optional<Value> value = read(text);
    if (!value)
        return quoted(text) + " is not " + what + ".";
    limit = value;
    return {};
}

std::string takeQuiet(const WhenFields& fields, QuietLimits& quiet) {
    quiet.minutes = fields.quietMinutes;
    const std::string problems[] = {
        takeLimit(fields.cpuLimited, fields.cpuLimit, readPercent, quiet.cpuPercent,
                  "a percentage from 0 to 100 (5%)"),
        takeLimit(fields.networkLimited, fields.networkLimit, readRate, quiet.networkBytesPerSecond,
                  "a network rate (50KB/s, 1.5MB/s)"),
        takeLimit(fields.diskLimited, fields.diskLimit, readRate, quiet.diskBytesPerSecond,
                  "a disk rate (1MB/s, 512KB/s)"),
    };
    for (const std::string& problem : problems)
        if (!problem.empty())
            return problem;
    if (!fields.cpuLimited && !fields.networkLimited && !fields.diskLimited)
        return "Tick at least one of CPU, network and disk.";
    return {};
}

} // namespace

std::vector<ProgramEntry> programEntries(const std::vector<RunningProgram>& programs,
                                         ProcessId self) {
    // By name, the first window title of each.
    std::map<std::string, std::string> titles;
    for (const RunningProgram& program : programs) {
        if (program.name.empty() || program.pid == self)
            continue;
        std::string& title = titles[program.name];
        if (title.empty())
            title = program.windowTitle;
    }
    std::vector<ProgramEntry> withWindow;
    std::vector<ProgramEntry> without;
    for (const auto& [name, title] : titles) {
        if (title.empty())
            without.push_back({name, name});
        else
            withWindow.push_back({name + " - " + title, name});
    }
    const auto byName = [](const ProgramEntry& a, const ProgramEntry& b) {
        return lessByName(a.name, b.name);
    };
    std::stable_sort(withWindow.begin(), withWindow.end(), byName);
    std::stable_sort(without.begin(), without.end(), byName);
    withWindow.insert(withWindow.end(), without.begin(), without.end());
    return withWindow;
}

WhenFields whenFields(const Trigger& trigger) {
    WhenFields fields;
    fields.kind = trigger.kind;
    fields.clockHour = trigger.clockHour;
    fields.clockMinute = trigger.clockMinute;
    fields.awayMinutes = trigger.awayMinutes;
    fields.program =
        trigger.processId > 0 ? std::to_string(trigger.processId) : trigger.programName;
    const QuietLimits& quiet = trigger.quiet;
    fields.cpuLimited = quiet.cpuPercent.has_value();
    fields.cpuLimit = quiet.cpuPercent ? percentWords(*quiet.cpuPercent) : kCpuExample;
    fields.networkLimited = quiet.networkBytesPerSecond.has_value();
    fields.networkLimit =
        quiet.networkBytesPerSecond ? rateWords(*quiet.networkBytesPerSecond) : kNetworkExample;
    fields.diskLimited = quiet.diskBytesPerSecond.has_value();
    fields.diskLimit =
        quiet.diskBytesPerSecond ? rateWords(*quiet.diskBytesPerSecond) : kDiskExample;
    fields.quietMinutes = quiet.minutes;
    return fields;
}

std::string takeWhenFields(const WhenFields& fields, const std::vector<ProgramEntry>& entries,
                           Trigger& chosen) {
    Trigger next = chosen;
    next.kind = fields.kind;
    next.clockHour = fields.clockHour;
    next.clockMinute = fields.clockMinute;
    next.awayMinutes = fields.awayMinutes;
    const std::string programProblem = takeProgram(fields.program, entries, next);
    const std::string quietProblem = takeQuiet(fields, next.quiet);
    // Only the chosen kind's fields are the user's concern now.
    std::string problem = fields.kind == TriggerKind::WhenProgramEnds ? programProblem
                          : fields.kind == TriggerKind::WhenQuiet     ? quietProblem
                                                                      : std::string();
    if (problem.empty() && !canRun(next))
        problem = "These values are out of range.";
    if (problem.empty()) {
        chosen = next;
        return {};
    }
    next.kind = chosen.kind;
    if (canRun(next))
        chosen = next;
    return problem;
}

} // namespace kelvane
