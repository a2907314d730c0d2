#pragma once

#include "ClockPort.h"

namespace kelvane {

// TickCountPort over GetTickCount64.
class Win32TickCountPort final : public TickCountPort {
public:
    std::uint64_t tickCount() override;
};

} // namespace kelvane
