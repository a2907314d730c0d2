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
    static const char* const names[] = {"ShutDown", "Reboot", "LogOff", "StandBy"};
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
        (request.action == PowerAction::StandBy ? suspends : exits).push_back(request);
        return refusal;
    }
    void setFailureHandler(FailureHandler handler) override { failureHandler = std::move(handler); }
    // Nothing of the fake's is ever pending.
    void afterPendingRequests(std::uint32_t limitMs, std::function<void()> then) override {
        waitLimits.push_back(limitMs);
        if (then)
            then();
    }

    // What every request is answered with: nothing (handed on), or a refusal.
    std::optional<Refusal> refusal;

    // What was asked for: shut down, reboot and log off; stand by.
    std::vector<PowerRequest> exits;
    std::vector<PowerRequest> suspends;
    std::vector<std::uint32_t> waitLimits;
    FailureHandler failureHandler;
};

} // namespace kelvane::testing
