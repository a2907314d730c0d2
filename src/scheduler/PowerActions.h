#pragma once

#include <cstdint>

namespace kelvane {

class MessageBoxPort;
class PowerPort;
class SuspendEntry;

// Exit flags of ExitWindowsEx.
namespace ewx {
constexpr std::uint16_t LOGOFF = 0;
constexpr std::uint16_t SHUTDOWN = 1;
constexpr std::uint16_t REBOOT = 2;
constexpr std::uint16_t POWEROFF = 8;
} // namespace ewx

constexpr std::uint32_t SHTDN_REASON_MINOR_RECONFIG = 4;

// The process-wide SetSuspendState entry: empty at start, filled by the first successful
// lookup and kept for the life of the process.
extern SuspendEntry* cached_suspend_entry;

// The power actions over the host's power services. Messages go to the plain box.
class PowerActions final {
public:
    PowerActions(PowerPort& power, MessageBoxPort& messages);
    PowerActions(const PowerActions&) = delete;
    PowerActions& operator=(const PowerActions&) = delete;

    // The platform check, the privilege step on the NT family, then ExitWindowsEx with
    // `flags` and reason SHTDN_REASON_MINOR_RECONFIG.
    void exit_windows(std::uint16_t flags);

    // The shutdown privilege for the exit `flags` about to be asked for.
    bool enable_shutdown_privilege(std::uint16_t flags);

    // The low 16 bits of dwPlatformId: 1 for the 9x family, 2 for NT.
    std::uint16_t os_platform();

    // SetSuspendState of "POWRPROF.dll" through the cached entry; true when the call
    // was made and returned non-zero.
    bool set_suspend_state(bool hibernate, bool forceCritical, bool disableWakeEvent);

private:
    PowerPort& m_power;
    MessageBoxPort& m_messages;
};

} // namespace kelvane
