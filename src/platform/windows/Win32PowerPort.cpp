#include "Win32PowerPort.h"

#include "Win32ErrorText.h"

#include <windows.h>

namespace kelvane {

namespace {

static_assert(ewx::LOGOFF == EWX_LOGOFF && ewx::SHUTDOWN == EWX_SHUTDOWN &&
              ewx::REBOOT == EWX_REBOOT && ewx::POWEROFF == EWX_POWEROFF);
static_assert(kShutdownReasonMinorReconfig == SHTDN_REASON_MINOR_RECONFIG);
static_assert(sizeof(OSVERSIONINFOA) == 148);
static_assert(sizeof(TOKEN_PRIVILEGES) == 16);

std::string exitRequestName(std::uint32_t flags) {
    if (flags & EWX_REBOOT)
        return "Reboot";
    if (flags & EWX_POWEROFF)
        return "PowerOff";
    if (flags & EWX_SHUTDOWN)
        return "Shutdown";
    return "Logout";
}

} // namespace

Win32PowerPort::Win32PowerPort(const Win32PowerApi& api)
    : m_api(api) {}

std::uint32_t Win32PowerPort::platformId() {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    m_api.getVersionExA(&info);
    return info.dwPlatformId;
}

bool Win32PowerPort::enableShutdownPrivilege(std::uint32_t /*flags*/) {
    HANDLE token = nullptr;
    if (!m_api.openProcessToken(m_api.getCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY,
                                &token))
        return false;

    bool enabled = false;
    TOKEN_PRIVILEGES privileges{};
    if (m_api.lookupPrivilegeValueA(nullptr, "SeShutdownPrivilege",
                                    &privileges.Privileges[0].Luid)) {
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        TOKEN_PRIVILEGES previous{};
        DWORD previousLength = 0;
        // AdjustTokenPrivileges succeeds even when the token does not hold the privilege;
        // only ERROR_NOT_ALL_ASSIGNED tells, and the exit would then be refused.
        enabled = m_api.adjustTokenPrivileges(token, FALSE, &privileges, sizeof previous, &previous,
                                              &previousLength) != 0 &&
                  GetLastError() != ERROR_NOT_ALL_ASSIGNED;
    }
    m_api.closeHandle(token);
    return enabled;
}

void Win32PowerPort::exitWindows(std::uint32_t flags, std::uint32_t reason) {
    if (m_api.exitWindowsEx(flags, reason))
        return;
    const DWORD error = GetLastError();
    if (m_failureHandler)
        m_failureHandler(exitRequestName(flags), win32ErrorText(error));
}

SuspendEntry* Win32PowerPort::lookupSuspendEntry(const std::string& library,
                                                 const std::string& entryName) {
    HMODULE module = m_api.getModuleHandleA(library.c_str());
    if (module == nullptr)
        module = m_api.loadLibraryA(library.c_str());
    if (module == nullptr)
        return nullptr;
    const FARPROC address = m_api.getProcAddress(module, entryName.c_str());
    if (address == nullptr)
        return nullptr;

    // Through void(*)(), the one function type GCC accepts as a neutral cast target.
    const auto function =
        reinterpret_cast<Win32SuspendEntry::Function>(reinterpret_cast<void (*)()>(address));
    for (const auto& entry : m_entries)
        if (entry->function() == function)
            return entry.get();
    m_entries.push_back(std::make_unique<Win32SuspendEntry>(function));
    return m_entries.back().get();
}

void Win32PowerPort::setFailureHandler(FailureHandler handler) {
    m_failureHandler = std::move(handler);
}

void Win32PowerPort::afterPendingRequests(std::uint32_t /*limitMs*/, std::function<void()> then) {
    if (then)
        then();
}

} // namespace kelvane
