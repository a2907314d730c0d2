#pragma once

#include "OnlineState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kelvane {

class BackgroundRunner;
class HostLookupPort;
class PeriodicTimer;
class RemoteAccessPort;
class TimerPort;

// Polls, once per pollInterval milliseconds, whether the machine looks connected to a
// network, and offers the answer as isOnline. The test is a heuristic: the machine's own name
// is looked up, and the machine counts as online when the last address found is not a
// loopback address; where a remote-access flag exists, a flag of 1 makes it online too.
//
// Loopback is all of 127.0.0.0/8, not only 127.0.0.1: Debian and Ubuntu map the machine's
// own name to 127.0.1.1, which would make every such machine look online.
//
// Ticks arrive on the user-interface thread. Each tick's lookups run on the background
// runner and their results are applied back on the user-interface thread, in the order a
// blocking tick would apply them: host test, changedHandler, then the remote-access value (or,
// without one, a second host test), changedHandler. A tick that arrives while the previous
// tick's lookups still run is dropped, as a tick blocked in its lookups would drop it.
// Without a changedHandler and without a remote-access flag nothing sees the first host test's
// answer before the second replaces it, so one lookup answers for both.
class OnlineDetector final : public OnlineState {
public:
    using ChangedHandler = std::function<void(OnlineDetector& sender)>;
    // Shows what a tick threw (the application's exception display).
    using ExceptionDisplay = std::function<void(const std::string& message)>;

    // `remote` may be null: no remote-access flag on this system. `hosts` and `remote` are
    // used on the runner's thread and must outlive the runner's work.
    OnlineDetector(HostLookupPort& hosts, RemoteAccessPort* remote, TimerPort& timers,
                   BackgroundRunner& runner);
    // Stops polling.
    ~OnlineDetector() override;
    OnlineDetector(const OnlineDetector&) = delete;
    OnlineDetector& operator=(const OnlineDetector&) = delete;

    // Default true. A different value restarts or stops the polling timer.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Milliseconds, default 1000. A different value restarts the polling timer; 0 stops
    // polling.
    std::uint32_t pollInterval() const { return m_pollInterval; }
    void setPollInterval(std::uint32_t intervalMs);

    // False until the first tick has been applied.
    bool isOnline() const override { return m_online; }

    const ChangedHandler& changedHandler() const { return m_changedHandler; }
    void setChangedHandler(ChangedHandler handler) { m_changedHandler = std::move(handler); }

    void setExceptionDisplay(ExceptionDisplay display) { m_exceptionDisplay = std::move(display); }

    // The address test: the machine's own name looked up; true when the last address found
    // is not empty and not in 127.0.0.0/8. False when the name cannot be read or looked up.
    static bool hostTest(HostLookupPort& hosts);

    // One timer tick.
    void tick();

    // True while a tick's lookups run.
    bool isTesting() const { return m_testing; }

private:
    struct TickResult;

    void updateTimer();
    void checkChanged(bool previous);
    void apply(const TickResult& result);

    HostLookupPort& m_hosts;
    RemoteAccessPort* m_remote;
    std::unique_ptr<PeriodicTimer> m_timer;
    BackgroundRunner& m_runner;

    bool m_enabled = true;
    std::uint32_t m_pollInterval = 1000;
    bool m_online = false;
    ChangedHandler m_changedHandler;
    ExceptionDisplay m_exceptionDisplay;
    bool m_testing = false;
    std::shared_ptr<OnlineDetector*> m_self;
};

} // namespace kelvane
