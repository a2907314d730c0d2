#pragma once

#include "ProcessWatchPort.h"
#include "Trigger.h"

#include <array>
#include <string>
#include <vector>

namespace kelvane {

// The page "When" of "ShutDown Settings": when the chosen action runs (TriggerWait::chosen()).
// Both front ends draw it from what follows; what the user sets goes into the trigger at once.

// Its choices, one radio each, in the page's order (the kinds' own).
struct WhenRow {
    TriggerKind kind;
    const char* radioName; // the radio's object name
    const char* caption;
};
const std::array<WhenRow, 5>& whenRows();

// One entry of the page's list of running programs.
struct ProgramEntry {
    std::string label; // "firefox - Mozilla Firefox"; the name alone for a program without a window
    std::string name;  // what choosing the entry waits for
};

// One entry per name, the programs with a window title first, each part in the order of their
// names: the programs a user is likely to wait for lead the list. The process `self` (this
// program's own) is left out.
std::vector<ProgramEntry> programEntries(const std::vector<RunningProgram>& programs,
                                         ProcessId self);

// What the page's fields hold.
struct WhenFields {
    TriggerKind kind = TriggerKind::AfterTime;
    int clockHour = 0;
    int clockMinute = 0;
    int awayMinutes = 30;
    std::string program; // an entry's label, a process name or a process id, as typed
    bool cpuLimited = false;
    std::string cpuLimit; // a percentage (readPercent)
    bool networkLimited = false;
    std::string networkLimit; // a rate (readRate)
    bool diskLimited = false;
    std::string diskLimit;
    int quietMinutes = 5;
};

// What the page shows for `trigger`. A limit it does not set shows unticked, with an example
// value to start from.
WhenFields whenFields(const Trigger& trigger);

// Takes the fields into `chosen`, which can run (canRun) before and after. The fields' kind
// becomes the chosen one when its fields read and it can run; else the chosen kind stays, with
// every other parameter that reads taken, and the one line returned says what is wrong. Empty
// when the fields' kind was taken. A field that does not read leaves its parameter as it was.
std::string takeWhenFields(const WhenFields& fields, const std::vector<ProgramEntry>& entries,
                           Trigger& chosen);

} // namespace kelvane
