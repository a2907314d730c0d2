#pragma once

#include <string>
#include <windows.h>

namespace kelvane::win32 {

class Pictures;

// The tray icon (`CoolTrayIcon1`) through Shell_NotifyIconW: a picture of the image list, a
// hint, a visible flag and the `MinimizeToTray` flag the window-state logic reads. The
// owner window receives the icon's mouse messages as `callbackMessage` and passes them to
// mouseMessage(); the right button opens the popup menu, a double-click is the request to
// restore from the tray, a single left click does nothing. When the taskbar is made again
// (explorer restarted) the owner calls taskbarCreated() and the icon comes back.
class TrayIcon final {
public:
    enum class Event { None, OpenMenu, DoubleClick };

    TrayIcon(HWND owner, UINT callbackMessage, const Pictures& pictures);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    int iconIndex() const { return m_iconIndex; }
    void setIconIndex(int index);

    const std::string& hint() const { return m_hint; }
    void setHint(const std::string& hint);

    bool iconVisible() const { return m_visible; }
    void setIconVisible(bool visible);
    // Whether the notification area took the icon (false without a shell, or when it
    // refused).
    bool isShown() const { return m_shown; }

    bool minimizeToTray() const { return m_minimizeToTray; }
    void setMinimizeToTray(bool set) { m_minimizeToTray = set; }

    Event mouseMessage(LPARAM lParam) const;
    void taskbarCreated();

private:
    void update(DWORD message);

    HWND m_owner;
    UINT m_callbackMessage;
    const Pictures& m_pictures;
    HICON m_icon = nullptr;
    bool m_ownsIcon = false;
    int m_iconIndex = -1;
    std::string m_hint;
    bool m_visible = false;
    bool m_shown = false;
    bool m_minimizeToTray = false;
};

} // namespace kelvane::win32
