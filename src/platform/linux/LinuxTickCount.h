#pragma once

#include "ClockPort.h"

namespace kelvane {

// Milliseconds since the system started, time spent suspended included (CLOCK_BOOTTIME),
// in full 64 bits.
class LinuxTickCount final : public TickCountPort {
public:
    std::uint64_t tickCount() override;
};

} // namespace kelvane
