#pragma once

#include "PowerPort.h"
#include "Win32PowerApi.h"
#include "Win32SuspendEntry.h"

#include <memory>
#include <vector>

namespace kelvane {

// PowerPort over the Win32 version, token and exit calls.
// - platformId: GetVersionExA with an OSVERSIONINFOA of size 148.
// - enableShutdownPrivilege: enables SeShutdownPrivilege in the process token (the exit
//   flags do not matter on Windows); false when the token cannot be opened, the privilege
//   cannot be looked up, or AdjustTokenPrivileges fails or did not assign it.
// - exitWindows: ExitWindowsEx; when it refuses at once, the failure handler hears why.
// - lookupSuspendEntry: the loaded library, else LoadLibraryA (never unloaded), then
//   GetProcAddress. Entries are owned by this port, which lives as long as the process.
// - afterPendingRequests: ExitWindowsEx answers inside the call, so nothing ever waits.
class Win32PowerPort final : public PowerPort {
public:
    explicit Win32PowerPort(const Win32PowerApi& api = Win32PowerApi::system());
    Win32PowerPort(const Win32PowerPort&) = delete;
    Win32PowerPort& operator=(const Win32PowerPort&) = delete;

    std::uint32_t platformId() override;
    bool enableShutdownPrivilege(std::uint32_t flags) override;
    void exitWindows(std::uint32_t flags, std::uint32_t reason) override;
    SuspendEntry* lookupSuspendEntry(const std::string& library,
                                     const std::string& entryName) override;
    void setFailureHandler(FailureHandler handler) override;
    void afterPendingRequests(std::uint32_t limitMs, std::function<void()> then) override;

private:
    Win32PowerApi m_api;
    FailureHandler m_failureHandler;
    std::vector<std::unique_ptr<Win32SuspendEntry>> m_entries;
};

} // namespace kelvane
