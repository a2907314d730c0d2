#include "TriggerWait.h"

#include "ClockPort.h"
#include "IdlePort.h"
#include "LoadPort.h"
#include "MessageBoxPort.h"
#include "NextClockTime.h"
#include "ProcessWatchPort.h"
#include "Scheduler.h"
#include "TimerPort.h"
#include "TriggerStatus.h"

#include <cstdlib>
#include <utility>

namespace kelvane {

namespace {

// How far the countdown to a clock time may be from the wall clock before it is set again:
// more than a tick's slack means the machine slept, or the clock was set.
constexpr std::int64_t kClockSlackSeconds = 2;

} // namespace

TriggerWait::TriggerWait(Scheduler& scheduler, const TriggerSources& sources)
    : m_scheduler(scheduler)
    , m_sources(sources)
    , m_timer(sources.timers.createTimer()) {}

TriggerWait::~TriggerWait() = default;

bool TriggerWait::startChosenTrigger() {
    if (m_chosen.kind == TriggerKind::AfterTime)
        return false;
    if (const auto why = start(m_chosen))
        m_sources.messages.plainMessage(*why, MessageType::Warning);
    return true;
}

std::optional<std::string> TriggerWait::start(const Trigger& trigger) {
    if (!canRun(trigger))
        return std::string("the trigger's settings are incomplete: choose its time, program or "
                           "limits first");
    switch (trigger.kind) {
    case TriggerKind::AfterTime:
        return std::string("a countdown has no trigger to wait for");
    case TriggerKind::AtClockTime:
        return startClockTime(trigger);
    case TriggerKind::WhenAway:
        if (m_sources.idle() == nullptr)
            return std::string("this desktop does not tell how long you have been away");
        break;
    case TriggerKind::WhenQuiet:
        if (m_sources.load() == nullptr)
            return std::string("this system does not tell its load");
        break;
    case TriggerKind::WhenProgramEnds:
        if (m_sources.processes() == nullptr)
            return std::string("this system does not tell when a program ends");
        break;
    }

    std::unique_ptr<ProcessWatch> watch;
    if (trigger.kind == TriggerKind::WhenProgramEnds) {
        auto ended = [this] { programEnded(); };
        auto started = trigger.processId > 0
                           ? m_sources.processes()->watchProcess(
                                 static_cast<ProcessId>(trigger.processId), ended)
                           : m_sources.processes()->watchName(trigger.programName, ended);
        if (!started.watch)
            return started.message;
        watch = std::move(started.watch);
    }

    stopWaiting(); // an earlier wait; the countdown stops when the wait shows
    m_waiting = trigger;
    m_watch = std::move(watch);
    if (trigger.kind == TriggerKind::WhenAway)
        m_away.emplace(trigger.awayMinutes);
    if (trigger.kind == TriggerKind::WhenQuiet)
        m_quiet.emplace(trigger.quiet);
    show(triggerStatus(trigger));
    if (trigger.kind != TriggerKind::WhenProgramEnds) {
        m_timer->start(kPollMs, [this] { poll(); });
        poll();
    }
    return std::nullopt;
}

std::optional<std::string> TriggerWait::startClockTime(const Trigger& trigger) {
    stopWaiting();
    m_handingOver = true;
    const std::int64_t now = unixSecondsOf(m_sources.clock.utcNow());
    const std::uint32_t seconds = secondsUntilNext(m_sources.clock.utcNow(), trigger.clockHour,
                                                   trigger.clockMinute, m_sources.zone);
    m_scheduler.startCountdownFor(seconds);
    m_handingOver = false;
    if (!m_scheduler.isRunning())
        return std::nullopt; // the host refused the action beforehand, and said so
    m_waiting = trigger;
    m_targetUnixSeconds = now + seconds;
    m_timer->start(kPollMs, [this] { poll(); });
    return std::nullopt;
}

void TriggerWait::stopWaiting() {
    if (m_handingOver)
        return;
    m_timer->stop();
    m_waiting.reset();
    m_away.reset();
    m_quiet.reset();
    m_watch.reset();
    ++m_question; // an idle answer still on its way counts no more
}

void TriggerWait::poll() {
    if (!m_waiting)
        return;
    switch (m_waiting->kind) {
    case TriggerKind::AtClockTime:
        clockCheck();
        break;
    case TriggerKind::WhenAway: {
        const std::uint64_t question = ++m_question;
        m_sources.idle()->askIdleTime(
            [this, question](const IdleReading& reading) { idleAnswered(reading, question); });
        break;
    }
    case TriggerKind::WhenQuiet: {
        const LoadCounters counters = m_sources.load()->readCounters();
        LoadSample sample;
        sample.timeMs = static_cast<std::int64_t>(m_sources.ticks.tickCount());
        sample.cpu = counters.cpu;
        sample.networkBytes = counters.networkBytes;
        sample.diskBytes = counters.diskBytes;
        m_quiet->addSample(sample);
        if (m_quiet->isMet())
            met();
        else
            show(m_quiet->status());
        break;
    }
    case TriggerKind::AfterTime:
    case TriggerKind::WhenProgramEnds:
        break;
    }
}

void TriggerWait::idleAnswered(const IdleReading& reading, std::uint64_t question) {
    if (question != m_question || !m_away)
        return;
    if (!reading.isKnown()) {
        show("idle time unknown here (" + reading.source + ")");
        return;
    }
    m_away->setIdleMs(static_cast<std::int64_t>(*reading.idleMs));
    if (m_away->isMet())
        met();
    else
        show(m_away->status());
}

void TriggerWait::programEnded() {
    if (m_waiting && m_waiting->kind == TriggerKind::WhenProgramEnds)
        met();
}

void TriggerWait::clockCheck() {
    if (!m_scheduler.isRunning()) {
        stopWaiting();
        return;
    }
    const std::int64_t left = m_targetUnixSeconds - unixSecondsOf(m_sources.clock.utcNow());
    const std::int64_t counted = m_scheduler.secondsLeft();
    if (std::llabs(left - counted) <= kClockSlackSeconds)
        return;
    // The machine slept, or the clock moved: the countdown is set to the wall clock's time.
    // A time that has passed, or is closer than the warning's lead time, comes now with its
    // whole warning.
    const auto lead = m_scheduler.warningLeadSeconds();
    m_handingOver = true;
    if (left <= lead)
        m_scheduler.runToAction();
    else
        m_scheduler.startCountdownFor(static_cast<std::uint32_t>(left));
    m_handingOver = false;
    if (left <= lead)
        stopWaiting();
}

void TriggerWait::met() {
    stopWaiting();
    m_scheduler.runToAction();
}

void TriggerWait::show(const std::string& status) {
    m_scheduler.showWaiting(status);
}

} // namespace kelvane
