#include "Win32MessageBoxes.h"

#include "Win32Wide.h"

#include <windows.h>

namespace kelvane {

Win32MessageBoxes::Win32MessageBoxes(std::function<HWND__*()> owner)
    : m_owner(std::move(owner)) {}

unsigned Win32MessageBoxes::iconFlag(MessageType type) {
    switch (type) {
    case MessageType::Warning:
        return MB_ICONWARNING;
    case MessageType::Error:
        return MB_ICONERROR;
    case MessageType::Information:
        return MB_ICONINFORMATION;
    case MessageType::Confirm:
        return MB_ICONQUESTION;
    }
    return 0;
}

void Win32MessageBoxes::plainMessage(const std::string& text, MessageType type) {
    show(text, type);
}

void Win32MessageBoxes::skinnedMessage(const std::string& text, MessageType type) {
    show(text, type);
}

void Win32MessageBoxes::postSkinnedMessage(const std::string& text, MessageType type) {
    m_later.post([this, text, type] { show(text, type); });
}

void Win32MessageBoxes::show(const std::string& text, MessageType type) {
    HWND owner = m_owner ? m_owner() : nullptr;
    const UINT flags = MB_OK | iconFlag(type) | (owner ? MB_APPLMODAL : MB_TASKMODAL);
    MessageBoxW(owner, toWide(text).c_str(), toWide(messageCaption(type)).c_str(), flags);
}

} // namespace kelvane
