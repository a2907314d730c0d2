#pragma once

#include "Command.h"
#include "InstancePort.h"

#include <utility>
#include <vector>

namespace kelvane {

class CommandRunner;

// Where commands arrive while the program starts: each is read as it comes (one that makes no
// command is answered with why at once); they wait, in order, until the runner exists, and are
// carried out at once after that.
class CommandDesk final {
public:
    CommandDesk() = default;
    CommandDesk(const CommandDesk&) = delete;
    CommandDesk& operator=(const CommandDesk&) = delete;

    void receive(const InstanceCommand& wire, InstancePort::Answer answer);
    // receive(), as the instance port's handler; the desk outlives the port's claim.
    InstancePort::Handler receiver() {
        return [this](const InstanceCommand& command, InstancePort::Answer answer) {
            receive(command, std::move(answer));
        };
    }
    // Carries out what waited, then everything that comes; `runner` outlives the desk's use.
    void open(CommandRunner& runner);

private:
    CommandRunner* m_runner = nullptr;
    std::vector<std::pair<Command, InstancePort::Answer>> m_waiting;
};

// The windows exist: the start's own command, checked as the command line was read, is carried
// out (a plain start's Show does nothing more: the window has just been shown), then the
// commands that waited at `desk` and all that come later.
void openForCommands(CommandRunner& runner, CommandDesk& desk, const Command& own);

} // namespace kelvane
