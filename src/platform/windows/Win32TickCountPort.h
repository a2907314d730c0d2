#pragma once

#include "ClockPort.h"

namespace kelvane {

// TickCountPort over GetTickCount.
class Win32TickCountPort final : public TickCountPort {
public:
    std::uint32_t tickCount() override;
};

} // namespace kelvane
