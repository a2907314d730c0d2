#include "CommandDesk.h"

#include "CommandRunner.h"

namespace kelvane {

void CommandDesk::receive(const InstanceCommand& wire, InstancePort::Answer answer) {
    const CommandRead read = readWireCommand(wire);
    if (!read.command) {
        InstanceReply refused;
        refused.error = read.error;
        answer(refused);
        return;
    }
    if (m_runner) {
        answer(m_runner->run(*read.command));
        return;
    }
    m_waiting.emplace_back(*read.command, std::move(answer));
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

void openForCommands(CommandRunner& runner, CommandDesk& desk, const Command& own) {
    if (own.kind != Command::Kind::Show)
        runner.run(own);
    desk.open(runner);
}

} // namespace kelvane
