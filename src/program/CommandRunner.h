#pragma once

#include "Command.h"
#include "InstancePort.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelvane {

class Scheduler;

// What carrying out a command needs of the windows and the calendar.
class CommandHooks {
public:
    virtual ~CommandHooks() = default;
    // Brings the main window forward, out of the tray or the taskbar; `activationToken` as the
    // command brought it (empty for none).
    virtual void showMainWindow(const std::string& activationToken) = 0;
    // Seconds from now to the next `hour`:`minute`:00 of local time, 1 to 86400 (a clock
    // time that is now gives the one of tomorrow); days with a clock change count their
    // real length.
    virtual std::uint32_t secondsUntil(int hour, int minute) = 0;
    // Begins waiting for `trigger` (TriggerWait::start): the one line saying why it cannot,
    // or nothing.
    virtual std::optional<std::string> waitFor(const Trigger& trigger) = 0;
};

// Carries out the instance's commands, read and checked where they came in, on the countdown
// as the window's own controls do:
// a start checks the action's radio and sets the hours and minutes (their change handlers
// run), then starts the countdown the way the tray's "Start Timer" does.
//
// - Start with a length: the countdown runs from it. With a clock time: from the time left
//   until then, to the second (the edits show its whole hours and minutes). Without a time:
//   from the hours and minutes set in the window, with 0 seconds. With a trigger: the wait
//   for it begins (or the reply says why it cannot).
// - Cancel: as the alert window's "CANCEL TIMER" (Scheduler::cancelTimer).
// - Pause: as the tray's "Stop Timer".
// - Status: the running flag, the chosen action's word and the seconds left, and what a
//   trigger waits for.
class CommandRunner final {
public:
    CommandRunner(Scheduler& scheduler, CommandHooks& hooks);
    CommandRunner(const CommandRunner&) = delete;
    CommandRunner& operator=(const CommandRunner&) = delete;

    InstanceReply run(const Command& command);

private:
    Scheduler& m_scheduler;
    CommandHooks& m_hooks;
};

} // namespace kelvane
