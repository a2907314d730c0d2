#include "StartUp.h"

namespace kelvane {

void reportProblem(StartOutput& output, const std::string& reason) {
    output.printError("kelvane: " + reason + "\n");
}

std::optional<int> answerAtOnce(const Invocation& invocation, StartOutput& output) {
    switch (invocation.kind) {
    case Invocation::Kind::Help:
        output.printOut(helpText());
        return 0;
    case Invocation::Kind::Version:
        output.printOut(versionText() + "\n");
        return 0;
    case Invocation::Kind::Error:
        reportProblem(output, invocation.error);
        return 2;
    case Invocation::Kind::Command:
        break;
    }
    return std::nullopt;
}

std::optional<int> handOver(InstancePort& instance, const Command& command, StartOutput& output) {
    const std::optional<InstanceReply> reply = instance.send(wireCommand(command));
    if (!reply)
        return std::nullopt;
    if (!reply->error.empty()) {
        reportProblem(output, reply->error);
        return 1;
    }
    if (command.kind == Command::Kind::Status)
        output.printOut(statusText(*reply) + "\n");
    return 0;
}

int queryStatus(InstancePort& instance, StartOutput& output) {
    Command status;
    status.kind = Command::Kind::Status;
    if (const std::optional<int> handed = handOver(instance, status, output))
        return *handed;
    output.printOut(std::string(kNotRunningStatus) + "\n");
    return 0;
}

std::optional<int> claimOrHandOver(InstancePort& instance, const Command& command,
                                   const InstancePort::Handler& receive, StartOutput& output) {
    for (int attempt = 1;; ++attempt) {
        const InstancePort::ClaimResult claimed = instance.claim(receive);
        if (claimed.claim == InstancePort::Claim::Serving)
            return std::nullopt;
        if (claimed.claim == InstancePort::Claim::Unavailable) {
            reportProblem(output, claimed.reason + "; a second start will not find this one");
            return std::nullopt;
        }
        if (const std::optional<int> status = handOver(instance, command, output))
            return status;
        // The running one ended between the claim and the call: claim again.
        if (attempt == 3) {
            reportProblem(output, "the running Kelvane cannot be reached");
            return 1;
        }
    }
}

} // namespace kelvane
