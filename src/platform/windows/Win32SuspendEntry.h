#pragma once

#include <cstdint>

namespace kelvane {

// SetSuspendState of POWRPROF.dll: BOOLEAN (WINAPI*)(BOOLEAN hibernate, BOOLEAN force,
// BOOLEAN wakeupEventsDisabled). The 32-bit booleans of `call` arrive as 0 or all bits set;
// each becomes the BOOLEAN TRUE (1) when it is non-zero and FALSE (0) otherwise, rather than
// being cut down to its low byte (0xFF). The BOOLEAN result becomes 1 or 0.
class Win32SuspendEntry final {
public:
    using Function = unsigned char(__stdcall*)(unsigned char, unsigned char, unsigned char);

    explicit Win32SuspendEntry(Function entry)
        : m_function(entry) {}
    Win32SuspendEntry(const Win32SuspendEntry&) = delete;
    Win32SuspendEntry& operator=(const Win32SuspendEntry&) = delete;

    std::int32_t call(std::int32_t hibernate, std::int32_t forceCritical,
                      std::int32_t disableWakeEvent);

    Function function() const { return m_function; }

private:
    Function m_function;
};

} // namespace kelvane
