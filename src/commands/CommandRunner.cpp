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

CommandRunner::CommandRunner(Scheduler& scheduler, CommandHooks& hooks)
    : m_scheduler(scheduler)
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
            m_scheduler.startCountdownFromSetTime();
        } else {
            const TimeArgument time = *parseTimeArgument(command.time).time;
            if (time.kind == TimeArgument::Kind::Length)
                m_scheduler.startCountdownFor(static_cast<std::uint32_t>(time.hours) * 3600 +
                                              static_cast<std::uint32_t>(time.minutes) * 60);
            else
                m_scheduler.startCountdownFor(m_hooks.secondsUntil(time.hours, time.minutes));
        }
        break;
    }
    case InstanceCommand::Kind::Cancel:
        m_scheduler.cancelTimer();
        break;
    case InstanceCommand::Kind::Pause:
        m_scheduler.pauseCountdown();
        break;
    case InstanceCommand::Kind::Status:
        break;
    }
    reply.running = m_scheduler.isRunning();
    reply.action = m_scheduler.actionWord();
    reply.secondsLeft = m_scheduler.secondsLeft();
    return reply;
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
