#pragma once

#include "SoundPort.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvane::testing {

class FakeSoundPort final : public SoundPort {
public:
    struct Call {
        std::optional<std::string> name;
        std::uint32_t flags;
    };
    void playSound(const std::optional<std::string>& name, std::uint32_t flags) override {
        calls.push_back({name, flags});
    }
    std::vector<Call> calls;
};

} // namespace kelvane::testing
