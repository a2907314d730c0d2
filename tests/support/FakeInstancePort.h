#pragma once

#include "InstancePort.h"

#include <deque>
#include <vector>

namespace kelvane::testing {

// A session channel that answers from a script: each claim() takes the next claim result
// (Serving once the script is used up), each send() the next reply (none: no instance).
// Records what was sent and keeps the handler of a Serving claim.
class FakeInstancePort final : public InstancePort {
public:
    ClaimResult claim(Handler handler) override {
        ++claims;
        if (claimResults.empty()) {
            served = std::move(handler);
            return {Claim::Serving, {}};
        }
        const ClaimResult result = claimResults.front();
        claimResults.pop_front();
        if (result.claim == Claim::Serving)
            served = std::move(handler);
        return result;
    }

    std::optional<InstanceReply> send(const InstanceCommand& command) override {
        sent.push_back(command);
        if (replies.empty())
            return std::nullopt;
        const std::optional<InstanceReply> reply = replies.front();
        replies.pop_front();
        return reply;
    }

    std::deque<ClaimResult> claimResults;
    std::deque<std::optional<InstanceReply>> replies;
    std::vector<InstanceCommand> sent;
    Handler served;
    int claims = 0;
};

} // namespace kelvane::testing
