#include "CommandRunner.h"

#include "Scheduler.h"

namespace kelvane {

CommandRunner::CommandRunner(Scheduler& scheduler, CommandHooks& hooks)
    : m_scheduler(scheduler)
    , m_hooks(hooks) {}

InstanceReply CommandRunner::run(const Command& command) {
    InstanceReply reply;
    switch (command.kind) {
    case Command::Kind::Show:
        m_hooks.showMainWindow(command.activationToken);
        break;
    case Command::Kind::Start:
        m_scheduler.checkAction(command.action);
        if (command.trigger) {
            if (auto why = m_hooks.waitFor(*command.trigger))
                reply.error = std::move(*why);
        } else if (!command.time)
            m_scheduler.startCountdownFromSetTime();
        else if (command.time->kind == TimeArgument::Kind::Length)
            m_scheduler.startCountdownFor(static_cast<std::uint32_t>(command.time->hours) * 3600 +
                                          static_cast<std::uint32_t>(command.time->minutes) * 60);
        else
            m_scheduler.startCountdownFor(
                m_hooks.secondsUntil(command.time->hours, command.time->minutes));
        break;
    case Command::Kind::Cancel:
        m_scheduler.cancelTimer();
        break;
    case Command::Kind::Pause:
        m_scheduler.pauseCountdown();
        break;
    case Command::Kind::Status:
        break;
    }
    reply.running = m_scheduler.isRunning();
    reply.action = m_scheduler.actionWord();
    reply.secondsLeft = m_scheduler.secondsLeft();
    reply.waiting = m_scheduler.waitingStatus();
    return reply;
}

} // namespace kelvane
