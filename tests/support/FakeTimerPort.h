#pragma once

#include "TimerPort.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kelvane::testing {

class FakeTimerPort;

// A timer that ticks only when the test says so.
class FakeTimer final : public PeriodicTimer {
public:
    explicit FakeTimer(FakeTimerPort& port);
    ~FakeTimer() override;
    FakeTimer(const FakeTimer&) = delete;
    FakeTimer& operator=(const FakeTimer&) = delete;

    void start(std::uint32_t intervalMs, Tick tick) override {
        m_interval = intervalMs;
        m_tick = std::move(tick);
        m_active = true;
        ++starts;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    std::uint32_t intervalMs() const { return m_interval; }

    // One tick, as the interval running out would give it; nothing while stopped.
    void fire() {
        if (m_active && m_tick)
            m_tick();
    }
    void fire(int count) {
        for (int i = 0; i < count; ++i)
            fire();
    }

    int starts = 0;

private:
    FakeTimerPort& m_port;
    std::uint32_t m_interval = 0;
    Tick m_tick;
    bool m_active = false;
};

// Makes FakeTimers and keeps a list of those alive, in the order they were made.
class FakeTimerPort final : public TimerPort {
public:
    std::unique_ptr<PeriodicTimer> createTimer() override {
        return std::make_unique<FakeTimer>(*this);
    }

    // The timer made `index`-th among those still alive.
    FakeTimer& timer(std::size_t index = 0) { return *timers.at(index); }

    std::vector<FakeTimer*> timers;
};

inline FakeTimer::FakeTimer(FakeTimerPort& port)
    : m_port(port) {
    m_port.timers.push_back(this);
}

inline FakeTimer::~FakeTimer() {
    auto& all = m_port.timers;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

} // namespace kelvane::testing
