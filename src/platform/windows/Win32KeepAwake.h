#pragma once

#include "KeepAwakePort.h"

#include <cstdint>
#include <functional>

namespace kelvane {

// KeepAwakePort over SetThreadExecutionState: ES_CONTINUOUS | ES_SYSTEM_REQUIRED while held
// (the system does not sleep for idleness; a sleep the user or the program asks for still
// happens), ES_CONTINUOUS alone to let go. The state belongs to the calling thread, so every
// call must come from the same one (the user-interface thread). The reason has no counterpart.
class Win32KeepAwake final : public KeepAwakePort {
public:
    // SetThreadExecutionState's shape: the new flags in, the previous ones out (0: failed).
    using SetExecutionState = std::function<std::uint32_t(std::uint32_t flags)>;

    // `setState` replaces the system's call; only tests pass one.
    explicit Win32KeepAwake(SetExecutionState setState = {});

    void keepAwake(const std::string& reason) override;
    // Releases inside the call; `released` runs before it returns.
    void allowSleep(std::function<void()> released = {}) override;

private:
    SetExecutionState m_setState;
    bool m_held = false;
};

} // namespace kelvane
