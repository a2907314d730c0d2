#include "PowerActions.h"

#include "MessageBoxPort.h"
#include "PowerPort.h"

namespace kelvane {

SuspendEntry* cachedSuspendEntry = nullptr;

namespace {

constexpr std::int32_t win32Bool(bool value) {
    return value ? -1 : 0;
}

std::string refusalText(const std::string& request, const std::string& reason) {
    return "The system did not carry out " + request + ": " + reason;
}

} // namespace

PowerActions::PowerActions(PowerPort& power, MessageBoxPort& messages)
    : m_power(power)
    , m_messages(messages) {
    // The exit and suspend calls return before the system has answered; a refusal
    // must not pass for a performed action.
    m_power.setFailureHandler([this](const std::string& request, const std::string& reason) {
        m_messages.plainMessage(refusalText(request, reason), MessageType::Error);
    });
}

std::uint16_t PowerActions::osPlatform() {
    return static_cast<std::uint16_t>(m_power.platformId() & 0xFFFFu);
}

bool PowerActions::enableShutdownPrivilege(std::uint32_t flags) {
    return m_power.enableShutdownPrivilege(flags);
}

void PowerActions::exitWindows(std::uint32_t flags) {
    if (osPlatform() == 2) {
        if (!enableShutdownPrivilege(flags)) {
            m_messages.plainMessage("Unable to modify security rights for shutdown privileges.",
                                    MessageType::Error);
            return;
        }
        m_power.exitWindows(flags, kShutdownReasonMinorReconfig);
    } else if (osPlatform() == 1) {
        m_power.exitWindows(flags, kShutdownReasonMinorReconfig);
    } else {
        m_messages.plainMessage("Sorry... this program is for Win 9X/ME/2K/XP only !\r"
                                "This will not work on other OS !",
                                MessageType::Warning);
    }
}

bool PowerActions::setSuspendState(bool hibernate, bool forceCritical, bool disableWakeEvent) {
    if (cachedSuspendEntry == nullptr)
        cachedSuspendEntry = m_power.lookupSuspendEntry("POWRPROF.dll", "SetSuspendState");
    if (cachedSuspendEntry == nullptr)
        return false;
    return cachedSuspendEntry->call(win32Bool(hibernate), win32Bool(forceCritical),
                                    win32Bool(disableWakeEvent)) != 0;
}

} // namespace kelvane
