#pragma once

#include <cstdint>
#include <functional>

namespace kelvane {

// A periodic timer whose ticks arrive on the user-interface thread.
class DetectorTimer {
public:
    virtual ~DetectorTimer() = default;
    // (Re)starts the timer: `tick` runs every `intervalMs` milliseconds from now on.
    virtual void start(std::uint32_t intervalMs, std::function<void()> tick) = 0;
    // Stops it; harmless when it is not running.
    virtual void stop() = 0;
};

} // namespace kelvane
