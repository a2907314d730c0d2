#include "CommandRunner.h"

#include "CommandLine.h"
#include "Scheduler.h"
#include "TimeArgument.h"

namespace kelvane {

namespace {

PowerAction actionOf(const std::string& word) {
    for (const ActionRow& row : actionRows()) {
        if (word == row.word)
            return row.action;
    }
    return PowerAction::ShutDown; // checked before: never reached
}

} // namespace

CommandRunner::CommandRunner(Scheduler& scheduler, WarningHooks& warnings, CommandHooks& hooks)
    : m_scheduler(scheduler)
    , m_warnings(warnings)
    , m_hooks(hooks) {}

InstanceReply CommandRunner::run(const InstanceCommand& command) {
    InstanceReply reply;
    switch (command.kind) {
    case InstanceCommand::Kind::Show:
        m_hooks.showMainWindow();
        break;
    case InstanceCommand::Kind::Start: {
        reply.error = checkStartCommand(command);
        if (!reply.error.empty())
            break;
        m_scheduler.checkAction(actionOf(command.action));
        if (command.time.empty()) {
            setTimeLeft(m_scheduler.hoursEdit().value(), m_scheduler.minutesEdit().value(), 0);
        } else {
            const TimeArgument time = *parseTimeArgument(command.time).time;
            if (time.kind == TimeArgument::Kind::Length) {
                m_scheduler.hoursEdit().setValue(time.hours);
                m_scheduler.minutesEdit().setValue(time.minutes);
                setTimeLeft(time.hours, time.minutes, 0);
            } else {
                const std::uint32_t left = m_hooks.secondsUntil(time.hours, time.minutes);
                const int hours = static_cast<int>(left / 3600);
                const int minutes = static_cast<int>(left / 60 % 60);
                m_scheduler.hoursEdit().setValue(hours);
                m_scheduler.minutesEdit().setValue(minutes);
                setTimeLeft(hours, minutes, static_cast<int>(left % 60));
            }
        }
        m_scheduler.startCountdown(StartFrom::Tray);
        break;
    }
    case InstanceCommand::Kind::Cancel:
        m_scheduler.cancelCountdown();
        m_warnings.closeAlertWindow();
        break;
    case InstanceCommand::Kind::Pause:
        m_scheduler.pauseCountdown();
        break;
    case InstanceCommand::Kind::Status:
        break;
    }
    const SchedulerState& state = m_scheduler.state();
    reply.running = state.running == 1;
    reply.action = m_scheduler.actionWord();
    reply.secondsLeft = std::uint32_t{state.hoursLeft} * 3600 +
                        static_cast<std::uint32_t>(state.minutesLeft) * 60 +
                        static_cast<std::uint32_t>(state.secondsLeft);
    return reply;
}

// After the edits' own handlers: the remaining time is exactly this, whether or not the
// edits changed (a value set again runs no handler) or clamped (0 minutes at 0 hours).
void CommandRunner::setTimeLeft(int hours, int minutes, int seconds) {
    SchedulerState& state = m_scheduler.state();
    state.hoursLeft = static_cast<std::uint16_t>(hours);
    state.minutesLeft = static_cast<std::int8_t>(minutes);
    state.secondsLeft = static_cast<std::int8_t>(seconds);
}

void CommandDesk::receive(const InstanceCommand& command, InstancePort::Answer answer) {
    if (m_runner) {
        answer(m_runner->run(command));
        return;
    }
    m_waiting.emplace_back(command, std::move(answer));
}

void CommandDesk::open(CommandRunner& runner) {
    // A command that comes in meanwhile (an answer may run a nested event loop) waits
    // behind the others.
    while (!m_waiting.empty()) {
        auto [command, answer] = std::move(m_waiting.front());
        m_waiting.erase(m_waiting.begin());
        answer(runner.run(command));
    }
    m_runner = &runner;
}

} // namespace kelvane
