#include "Win32PowerPort.h"

#include "Win32ErrorText.h"

#include <windows.h>

namespace kelvane {

Win32SuspendEntry* cachedSuspendEntry = nullptr;

namespace {

static_assert(ewx::LOGOFF == EWX_LOGOFF && ewx::SHUTDOWN == EWX_SHUTDOWN &&
              ewx::REBOOT == EWX_REBOOT && ewx::POWEROFF == EWX_POWEROFF);
static_assert(kShutdownReasonMinorReconfig == SHTDN_REASON_MINOR_RECONFIG);
static_assert(sizeof(OSVERSIONINFOA) == 148);
static_assert(sizeof(TOKEN_PRIVILEGES) == 16);

constexpr std::int32_t win32Bool(bool value) {
    return value ? -1 : 0;
}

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

std::uint32_t exitFlagsOf(const PowerRequest& request) {
    switch (request.action) {
    case PowerAction::ShutDown:
        return request.powerOff ? ewx::SHUTDOWN + ewx::POWEROFF : ewx::SHUTDOWN;
    case PowerAction::Reboot:
        return ewx::REBOOT;
    case PowerAction::LogOff:
    case PowerAction::StandBy:
    case PowerAction::Hibernate:
    case PowerAction::Lock:
        break;
    }
    return ewx::LOGOFF;
}

Win32PowerPort::Win32PowerPort(const Win32PowerApi& api)
    : m_api(api) {}

std::optional<PowerPort::Refusal> Win32PowerPort::request(const PowerRequest& request) {
    if (request.action == PowerAction::StandBy) {
        // Returns when the machine wakes or the suspend was refused; the result is not used.
        setSuspendState(false, false, false);
        return std::nullopt;
    }
    if (request.action == PowerAction::Hibernate) {
        // Returns when the machine is back; a refusal (hibernation off) is said.
        if (!setSuspendState(true, false, false) && m_failureHandler)
            m_failureHandler("Hibernate", win32ErrorText(GetLastError()));
        return std::nullopt;
    }
    if (request.action == PowerAction::Lock) {
        if (!m_api.lockWorkStation() && m_failureHandler)
            m_failureHandler("Lock", win32ErrorText(GetLastError()));
        return std::nullopt;
    }
    return exitWindows(exitFlagsOf(request));
}

std::optional<PowerPort::Refusal> Win32PowerPort::exitWindows(std::uint32_t flags) {
    if (osPlatform() == 2) {
        if (!enableShutdownPrivilege())
            return Refusal{kPrivilegeRefusedMessage, MessageType::Error};
    } else if (osPlatform() != 1) {
        return Refusal{kUnsupportedPlatformMessage, MessageType::Warning};
    }
    if (!m_api.exitWindowsEx(flags, kShutdownReasonMinorReconfig)) {
        const DWORD error = GetLastError();
        if (m_failureHandler)
            m_failureHandler(exitRequestName(flags), win32ErrorText(error));
    }
    return std::nullopt;
}

std::uint16_t Win32PowerPort::osPlatform() {
    return static_cast<std::uint16_t>(platformId() & 0xFFFFu);
}

std::uint32_t Win32PowerPort::platformId() {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    m_api.getVersionExA(&info);
    return info.dwPlatformId;
}

bool Win32PowerPort::enableShutdownPrivilege() {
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

bool Win32PowerPort::setSuspendState(bool hibernate, bool forceCritical, bool disableWakeEvent) {
    if (cachedSuspendEntry == nullptr)
        cachedSuspendEntry = lookupSuspendEntry("POWRPROF.dll", "SetSuspendState");
    if (cachedSuspendEntry == nullptr)
        return false;
    return cachedSuspendEntry->call(win32Bool(hibernate), win32Bool(forceCritical),
                                    win32Bool(disableWakeEvent)) != 0;
}

Win32SuspendEntry* Win32PowerPort::lookupSuspendEntry(const std::string& library,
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
