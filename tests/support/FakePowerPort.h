#pragma once

#include "PowerPort.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelvane::testing {

// Records the power calls; nothing leaves the test.
class FakePowerPort final : public PowerPort {
public:
    struct Exit {
        std::uint32_t flags;
        std::uint32_t reason;
    };
    struct Suspend {
        std::int32_t hibernate, forceCritical, disableWakeEvent;
    };

    class Entry final : public SuspendEntry {
    public:
        explicit Entry(FakePowerPort& port)
            : m_port(port) {}
        std::int32_t call(std::int32_t hibernate, std::int32_t forceCritical,
                          std::int32_t disableWakeEvent) override {
            m_port.suspends.push_back({hibernate, forceCritical, disableWakeEvent});
            return m_port.suspendResult;
        }

    private:
        FakePowerPort& m_port;
    };

    std::uint32_t platformId() override {
        ++platformQueries;
        return platform;
    }
    bool enableShutdownPrivilege(std::uint32_t flags) override {
        privilegeRequests.push_back(flags);
        return privilegeGranted;
    }
    void exitWindows(std::uint32_t flags, std::uint32_t reason) override {
        exits.push_back({flags, reason});
    }
    SuspendEntry* lookupSuspendEntry(const std::string& library,
                                     const std::string& entryName) override {
        lookups.push_back(library + "!" + entryName);
        return suspendAvailable ? &entry : nullptr;
    }
    void setFailureHandler(FailureHandler handler) override { failureHandler = std::move(handler); }
    // Nothing of the fake's is ever pending.
    void afterPendingRequests(std::uint32_t limitMs, std::function<void()> then) override {
        waitLimits.push_back(limitMs);
        if (then)
            then();
    }

    // Settings of the fake.
    std::uint32_t platform = 2;
    bool privilegeGranted = true;
    bool suspendAvailable = true;
    std::int32_t suspendResult = 1;

    // What was asked for.
    int platformQueries = 0;
    std::vector<std::uint32_t> privilegeRequests;
    std::vector<Exit> exits;
    std::vector<std::string> lookups;
    std::vector<Suspend> suspends;
    std::vector<std::uint32_t> waitLimits;
    FailureHandler failureHandler;

private:
    Entry entry{*this};
};

} // namespace kelvane::testing
