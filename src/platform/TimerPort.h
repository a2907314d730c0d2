#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace kelvane {

// A repeating timer. Its ticks arrive on the thread that made it (the user-interface thread),
// never inside a call to it. Precise: each tick comes one interval after the one before, with
// no build-up of drift and never early.
class PeriodicTimer {
public:
    using Tick = std::function<void()>;

    virtual ~PeriodicTimer() = default;

    // Starts the timer, or restarts it from now: `tick` runs every `intervalMs` milliseconds.
    virtual void start(std::uint32_t intervalMs, Tick tick) = 0;
    // Stops it; harmless when it is not running. No tick arrives after this returns.
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Makes the timers the cores own.
class TimerPort {
public:
    virtual ~TimerPort() = default;
    virtual std::unique_ptr<PeriodicTimer> createTimer() = 0;
};

} // namespace kelvane
