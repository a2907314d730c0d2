#include "Win32KeepAwake.h"

#include <windows.h>

namespace kelvane {

Win32KeepAwake::Win32KeepAwake(SetExecutionState setState)
    : m_setState(std::move(setState)) {
    if (!m_setState)
        m_setState = [](std::uint32_t flags) {
            return static_cast<std::uint32_t>(SetThreadExecutionState(flags));
        };
}

void Win32KeepAwake::keepAwake(const std::string& /*reason*/) {
    if (m_held)
        return;
    m_held = m_setState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED) != 0;
}

void Win32KeepAwake::allowSleep(std::function<void()> released) {
    if (m_held)
        m_setState(ES_CONTINUOUS);
    m_held = false;
    if (released)
        released();
}

} // namespace kelvane
