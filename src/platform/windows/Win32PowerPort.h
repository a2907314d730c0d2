#pragma once

#include "PowerPort.h"
#include "Win32PowerApi.h"
#include "Win32SuspendEntry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kelvane {

// Flags of ExitWindowsEx.
namespace ewx {
constexpr std::uint32_t LOGOFF = 0;
constexpr std::uint32_t SHUTDOWN = 1;
constexpr std::uint32_t REBOOT = 2;
constexpr std::uint32_t POWEROFF = 8;
} // namespace ewx

// The reason the program gives with every exit request (a planned reconfiguration).
constexpr std::uint32_t kShutdownReasonMinorReconfig = 4;

// What the user is told on a platform family that is neither the 9x nor the NT one.
inline constexpr const char* kUnsupportedPlatformMessage =
    "Sorry... this program is for Win 9X/ME/2K/XP only !\r"
    "This will not work on other OS !";

// The process-wide SetSuspendState entry: empty at start, filled by the first successful
// lookup and kept for the life of the process.
extern Win32SuspendEntry* cachedSuspendEntry;

// The exit flags of a shut down, reboot or log off: the countdown's shut down also powers off
// (SHUTDOWN + POWEROFF, 9), the Quick Action's only shuts down (SHUTDOWN, 1).
std::uint32_t exitFlagsOf(const PowerRequest& request);

// PowerPort over the Win32 version, token, exit and suspend calls.
// - request: a stand by is setSuspendState(false, false, false), its result unused; the others
//   are exitWindows(exitFlagsOf(request)).
// - afterPendingRequests: ExitWindowsEx answers inside the call, so nothing ever waits.
class Win32PowerPort final : public PowerPort {
public:
    explicit Win32PowerPort(const Win32PowerApi& api = Win32PowerApi::system());
    Win32PowerPort(const Win32PowerPort&) = delete;
    Win32PowerPort& operator=(const Win32PowerPort&) = delete;

    std::optional<Refusal> request(const PowerRequest& request) override;
    void setFailureHandler(FailureHandler handler) override;
    void afterPendingRequests(std::uint32_t limitMs, std::function<void()> then) override;

    // The platform family (osPlatform: once on the NT family, twice otherwise); on the NT family
    // enableShutdownPrivilege, refused with kPrivilegeRefusedMessage (an error) when it fails;
    // then ExitWindowsEx(flags, kShutdownReasonMinorReconfig), on the 9x family without the
    // privilege step. Any other family is refused with kUnsupportedPlatformMessage (a warning)
    // and asks nothing. When ExitWindowsEx refuses, the failure handler hears why.
    std::optional<Refusal> exitWindows(std::uint32_t flags);

    // The low 16 bits of dwPlatformId: 1 for the 9x family, 2 for NT.
    std::uint16_t osPlatform();
    // dwPlatformId of GetVersionExA with an OSVERSIONINFOA of size 148.
    std::uint32_t platformId();

    // Enables SeShutdownPrivilege in the process token; false when the token cannot be opened,
    // the privilege cannot be looked up, or AdjustTokenPrivileges fails or did not assign it.
    bool enableShutdownPrivilege();

    // SetSuspendState of "POWRPROF.dll" through the cached entry, looked up when it is empty
    // (again on the next call while it stays empty); true when the call was made and returned
    // non-zero. True is passed as all bits set, false as 0.
    bool setSuspendState(bool hibernate, bool forceCritical, bool disableWakeEvent);

    // The loaded library, else LoadLibraryA (never unloaded), then GetProcAddress; nullptr when
    // either is missing. Entries are owned by this port, which lives as long as the process.
    Win32SuspendEntry* lookupSuspendEntry(const std::string& library, const std::string& entryName);

private:
    Win32PowerApi m_api;
    FailureHandler m_failureHandler;
    std::vector<std::unique_ptr<Win32SuspendEntry>> m_entries;
};

} // namespace kelvane
