#pragma once

#include "ShellView.h"
#include "ShellWindowState.h"

#include <functional>
#include <windows.h>

namespace kelvane::win32 {

class ApplicationWindow;
class TrayIcon;

// The window-state logic on the real windows: ShellView over the main window, the
// application window (the taskbar button) and the tray icon. The animations are the
// system's: AnimateWindow runs them and returns when they are over (600 ms AW_BLEND |
// AW_HIDE on a hide, 350 ms AW_ACTIVATE | AW_CENTER on a close from the tray); when it
// fails (a system or a display that cannot blend) the window is hidden or shown at once.
class WindowShell final : public ShellView {
public:
    static constexpr DWORD kFadeOutMs = 600;
    static constexpr DWORD kFadeOutFlags = AW_BLEND | AW_HIDE;
    static constexpr DWORD kGrowMs = 350;
    static constexpr DWORD kGrowFlags = AW_ACTIVATE | AW_CENTER;

    WindowShell(HWND mainWindow, ApplicationWindow& application, TrayIcon& tray);

    ShellWindowState& state() { return m_state; }
    // Whether a window of the program besides the main window shows (the alert window): the
    // taskbar button stays while one does.
    void setOtherWindowShowing(std::function<bool()> query) { m_otherShowing = std::move(query); }
    // The frame's `OnRestoreFromTray`, the last step of a double-click restore.
    void setRestoredFromTrayHook(std::function<void()> hook) {
        m_restoredFromTray = std::move(hook);
    }

    // The close animation where the state asks for it; true when it ran.
    bool growFromCentre();
    // The alert window opened or closed.
    void otherWindowShown(bool shown);

    // ShellView
    bool minimizeToTray() const override;
    void setMinimizeToTray(bool set) override;
    bool trayAvailable() const override;
    void setTrayIconVisible(bool visible) override;
    void fadeOutAndHide() override;
    void minimizeToTaskbar() override;
    void showMainWindow() override;
    void restoreTaskbarWindow() override;
    void showMainWindowNormal() override;
    void restoreApplication() override;
    void restoredFromTray() override;

private:
    HWND m_main;
    ApplicationWindow& m_application;
    TrayIcon& m_tray;
    ShellWindowState m_state;
    std::function<bool()> m_otherShowing;
    std::function<void()> m_restoredFromTray;
};

} // namespace kelvane::win32
