#pragma once

#include <cstdint>

namespace kelvane {

class MessageBoxPort;
class PowerPort;
class SuspendEntry;

// The process-wide SetSuspendState entry: empty at start, filled by the first successful
// lookup and kept for the life of the process.
extern SuspendEntry* cachedSuspendEntry;

// The power actions over the host's power services. Messages go to the plain box.
class PowerActions final {
public:
    PowerActions(PowerPort& power, MessageBoxPort& messages);
    PowerActions(const PowerActions&) = delete;
    PowerActions& operator=(const PowerActions&) = delete;

    // The platform check, the privilege step on the NT family, then ExitWindowsEx with
    // `flags` (ewx) and the reason kShutdownReasonMinorReconfig.
    void exitWindows(std::uint32_t flags);

    // The shutdown privilege for the exit `flags` about to be asked for.
    bool enableShutdownPrivilege(std::uint32_t flags);

    // The low 16 bits of dwPlatformId: 1 for the 9x family, 2 for NT.
    std::uint16_t osPlatform();

    // SetSuspendState of "POWRPROF.dll" through the cached entry; true when the call
    // was made and returned non-zero.
    bool setSuspendState(bool hibernate, bool forceCritical, bool disableWakeEvent);

private:
    PowerPort& m_power;
    MessageBoxPort& m_messages;
};

} // namespace kelvane
