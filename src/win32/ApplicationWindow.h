#pragma once

#include "Window.h"

#include <functional>
#include <string>

namespace kelvane::win32 {

// The application's own window, as the program's toolkit keeps one: never seen itself (it has
// no size), it owns the program's other windows and is the program's taskbar button, whose
// text is the application title ("KLV - Timer Stopped", the countdown while it runs).
// Minimising or restoring it from the taskbar hides or shows the windows it owns, as the
// system does for owned windows; the hooks hear of both.
class ApplicationWindow final : public Window {
public:
    ApplicationWindow(const std::wstring& title, HICON icon, HICON smallIcon);

    void setTitle(const std::string& title);
    std::string title() const;

    bool isMinimized() const { return IsIconic(hwnd()) != 0; }
    // The taskbar button.
    void showButton();
    void hideButton();
    void minimize();
    void restore();

    // After the window was minimised or restored by the user (the taskbar, a key).
    void setMinimizedHook(std::function<void()> hook) { m_minimized = std::move(hook); }
    void setRestoredHook(std::function<void()> hook) { m_restored = std::move(hook); }
    // Messages sent to the application window that belong to the main window (the end of
    // the session, a close from the taskbar).
    void setCloseHook(std::function<void()> hook) { m_close = std::move(hook); }

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::function<void()> m_minimized;
    std::function<void()> m_restored;
    std::function<void()> m_close;
    bool m_commanded = false;
};

} // namespace kelvane::win32
