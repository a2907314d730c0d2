#pragma once

#include "AwayWatch.h"
#include "QuietWatch.h"
#include "Trigger.h"
#include "TriggerHooks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kelvane {

class ClockPort;
class IdlePort;
class LoadPort;
class MessageBoxPort;
class PeriodicTimer;
class ProcessWatch;
class ProcessWatchPort;
class Scheduler;
class TickCountPort;
class TimeZonePort;
class TimerPort;
struct IdleReading;

// The sources a trigger reads. The idle time, the programs and the load are asked for when a
// trigger first needs them (the host makes its adapter then, not at every start); one the host
// lacks is null, and its trigger says so.
struct TriggerSources {
    ClockPort& clock;
    TimeZonePort& zone;
    TickCountPort& ticks;
    TimerPort& timers;
    MessageBoxPort& messages;
    std::function<IdlePort*()> idle = [] { return nullptr; };
    std::function<ProcessWatchPort*()> processes = [] { return nullptr; };
    std::function<LoadPort*()> load = [] { return nullptr; };
};

// Waits for the chosen trigger's moment, then hands the scheduler its action: the warning's
// lead time, then the action, as at the end of a countdown.
//   - at a clock time: the countdown to it, checked against the wall clock every few seconds,
//     so a time that passed while the machine slept comes at once on resume, with its warning;
//   - away: the idle time, asked every few seconds;
//   - a program's end: the system's notice of it (no polling);
//   - quiet: the load counters, read every few seconds, only while it waits.
// While it waits the scheduler shows its status ("idle 12 of 30 min"). A cancel, a pause or
// another start lets it go (TriggerHooks::stopWaiting).
class TriggerWait final : public TriggerHooks {
public:
    // How often the idle time, the load and the wall clock are asked while a trigger waits.
    static constexpr std::uint32_t kPollMs = 2000;

    TriggerWait(Scheduler& scheduler, const TriggerSources& sources);
    ~TriggerWait() override;
    TriggerWait(const TriggerWait&) = delete;
    TriggerWait& operator=(const TriggerWait&) = delete;

    // The trigger a start from the window or the tray uses (the settings', the page's).
    void choose(const Trigger& trigger) { m_chosen = trigger; }
    // The settings file reads and writes it there; the page shows it.
    Trigger& chosen() { return m_chosen; }
    const Trigger& chosen() const { return m_chosen; }

    // Begins waiting for `trigger` now (a start from the command line or the bus). Where it
    // cannot wait (no source for it, no such program), the one line saying why; the countdown
    // and any earlier wait stay as they were then.
    std::optional<std::string> start(const Trigger& trigger);

    bool isWaiting() const { return m_waiting.has_value(); }

    // TriggerHooks
    bool startChosenTrigger() override;
    void stopWaiting() override;

private:
    void poll();
    void idleAnswered(const IdleReading& reading, std::uint64_t question);
    void programEnded();
    void clockCheck();
    void met();
    void show(const std::string& status);
    std::optional<std::string> startClockTime(const Trigger& trigger);
    std::uint32_t secondsUntilTarget();

    Scheduler& m_scheduler;
    TriggerSources m_sources;
    Trigger m_chosen;
    std::optional<Trigger> m_waiting; // what it waits for now
    std::unique_ptr<PeriodicTimer> m_timer;
    std::optional<AwayWatch> m_away;
    std::optional<QuietWatch> m_quiet;
    std::unique_ptr<ProcessWatch> m_watch;
    std::int64_t m_targetUnixSeconds = 0; // at a clock time: the moment, on the wall clock
    std::uint64_t m_question = 0;         // the idle question whose answer counts
    bool m_handingOver = false; // our own call into the scheduler: its stopWaiting is ours
};

} // namespace kelvane
