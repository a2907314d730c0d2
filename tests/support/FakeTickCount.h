#pragma once

#include "ClockPort.h"

namespace kelvane::testing {

class FakeTickCount final : public TickCountPort {
public:
    std::uint64_t tickCount() override { return ticks; }
    std::uint64_t ticks = 0;
};

} // namespace kelvane::testing
