#pragma once

#include "TimerPort.h"

namespace kelvane {

// Timers as precise QTimers of the thread that makes them.
class QtTimerPort final : public TimerPort {
public:
    std::unique_ptr<PeriodicTimer> createTimer() override;
};

} // namespace kelvane
