#pragma once

#include "ClockPort.h"

namespace kelvane {

// Milliseconds since the system started, time spent suspended included (CLOCK_BOOTTIME),
// wrapping at 2^32 as GetTickCount does.
class LinuxTickCount final : public TickCountPort {
public:
    std::uint32_t tickCount() override;
};

} // namespace kelvane
