#pragma once

#include "Trigger.h"

namespace kelvane {

class IniFile;

// The trigger's own section of settings.ini, with the parameters of every kind:
//   [When]
//   Trigger=countdown      countdown, clock, idle, program or quiet: the kind
//   ClockHour=23           0..23
//   ClockMinute=30         0..59
//   IdleMinutes=30         1..54000
//   Program=firefox        a process name, or a process id (all digits); empty for none
//   QuietCPU=5%            a percentage, as readPercent reads it; empty for no limit
//   QuietNetwork=50KB/s    a rate, as readRate reads it (1 KB = 1024 bytes); empty for no limit
//   QuietDisk=1MB/s        a rate; empty for no limit
//   QuietMinutes=5         1..54000
inline constexpr const char* kTriggerSection = "When";

// Reads the section. A key that is missing or does not parse leaves its parameter at the
// default; when that is a parameter the chosen kind needs, or the kind cannot run with what
// was read (canRun), the kind is AfterTime, so that a damaged value never becomes another clock
// time or a limit dropped.
// Reads nothing outside the section and never throws for what the file holds.
Trigger loadTrigger(IniFile& ini);

// Writes every key of the section, the parameters first and Trigger last, so that a refused
// write leaves the kind stored before. Throws IniWriteError for a write the file system refuses
// (the earlier writes stay). Touches nothing outside the section.
void saveTrigger(IniFile& ini, const Trigger& trigger);

} // namespace kelvane
