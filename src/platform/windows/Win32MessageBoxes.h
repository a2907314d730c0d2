#pragma once

#include "MessageBoxPort.h"
#include "Win32UiQueue.h"

#include <functional>

struct HWND__;

namespace kelvane {

// MessageBoxPort over MessageBoxW: one OK button, the caption after the type ("Warning",
// "Error", "Information", "Confirm") and the type's system icon, modal to the window the
// owner function names (none: to the thread). Texts are UTF-8. Both boxes are the system's;
// a skin does not reach into them. The box runs its own message loop, so timers go on behind
// it.
class Win32MessageBoxes final : public MessageBoxPort {
public:
    explicit Win32MessageBoxes(std::function<HWND__*()> owner = {});

    void plainMessage(const std::string& text, MessageType type) override;
    void skinnedMessage(const std::string& text, MessageType type) override;
    // The box is opened from the thread's message loop, after this call has returned.
    void postSkinnedMessage(const std::string& text, MessageType type) override;

    // MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION or MB_ICONQUESTION.
    static unsigned iconFlag(MessageType type);

private:
    void show(const std::string& text, MessageType type);

    std::function<HWND__*()> m_owner;
    Win32UiQueue m_later;
};

} // namespace kelvane
