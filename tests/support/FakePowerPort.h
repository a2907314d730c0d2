#pragma once

#include "PowerPort.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kelvane {

// How a failed expectation names a request: "ShutDown", "ShutDown (no power off)".
inline void PrintTo(const PowerRequest& request, std::ostream* out) {
    static const char* const names[] = {"ShutDown", "Reboot",    "LogOff",
                                        "StandBy",  "Hibernate", "Lock"};
    *out << names[static_cast<int>(request.action)];
    if (!request.powerOff)
        *out << " (no power off)";
}

} // namespace kelvane

namespace kelvane::testing {

// Records the power requests; nothing leaves the test.
class FakePowerPort final : public PowerPort {
public:
    std::optional<Refusal> request(const PowerRequest& request) override {
        const bool sleeps =
            request.action == PowerAction::StandBy || request.action == PowerAction::Hibernate;
        (sleeps ? suspends : exits).push_back(request);
        return refusal;
    }
    void setFailureHandler(FailureHandler handler) override { failureHandler = std::move(handler); }
    // Nothing of the fake's is ever pending.
    void afterPendingRequests(std::uint32_t limitMs, std::function<void()> then) override {
        waitLimits.push_back(limitMs);
        if (then)
            then();
    }

    std::optional<Refusal> refusalOf(PowerAction /*action*/) override { return refusalBefore; }

    // What every request is answered with: nothing (handed on), or a refusal.
    std::optional<Refusal> refusal;
    // What stands against every action before its countdown starts.
    std::optional<Refusal> refusalBefore;

    // What was asked for: shut down, reboot, log off and lock; stand by and hibernate.
    std::vector<PowerRequest> exits;
    std::vector<PowerRequest> suspends;
    std::vector<std::uint32_t> waitLimits;
    FailureHandler failureHandler;
};

} // namespace kelvane::testing
