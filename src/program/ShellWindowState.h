#pragma once

namespace kelvane {

class ShellView;

// The states of the main window as the user sees them.
enum class WindowState {
    Shown,        // visible, taskbar entry, tray icon
    HiddenInTray, // hidden, no taskbar entry, tray icon
    Minimised,    // minimised to the taskbar, tray icon
    Closed,       // the close has begun; the program ends
};

const char* windowStateName(WindowState state);

// Hiding, minimising, restoring and closing the main window, and who sets and clears the tray
// component's `MinimizeToTray` flag. Plain logic over a ShellView; every command runs on the
// user-interface thread and returns at once (the fade runs on in the view).
//
// Without a visible notification area (no tray host, e.g. GNOME without an extension or a
// Wayland compositor without StatusNotifier support) the window is never hidden: "Send to
// tray" and minimising with `MinimizeToTray` set minimise to the taskbar instead, so the
// program stays reachable. If the tray goes away while the window is hidden in it, the window
// comes back minimised to the taskbar (`trayLost`).
class ShellWindowState final {
public:
    explicit ShellWindowState(ShellView& view);
    ShellWindowState(const ShellWindowState&) = delete;
    ShellWindowState& operator=(const ShellWindowState&) = delete;

    WindowState state() const { return m_state; }

    // The window is loaded and the skinned frame takes the tray icon: `MinimizeToTray` clear.
    void windowLoaded();
    // First step of the window's creation: the tray icon becomes visible. The window counts as
    // Shown.
    void windowCreated();
    // Each settings load: `MinimizeToTray` takes the stored `trayWhenMinimized` choice.
    void settingsLoaded(bool trayWhenMinimized);
    // On each resize notification of the window: the flag follows the check box.
    void formResize(bool trayWhenMinimized);

    // "Send to tray".
    void sendToTray();
    // The frame's minimise button (or the frame's system menu "Minimize"). Also while the
    // window counts as minimised: a compositor that ignores a minimise (sway) leaves it in
    // sight, and the button asks again.
    void minimizeButton();
    // The window manager or the user minimised the window by other means (a key, the taskbar).
    void minimizedExternally();
    // "Restore" and every "Show" item that shows the window.
    void restore();
    // "K.L.V Skin Changer": the page switches behind the scenes; the window state stays.
    void skinChangerItem() {}
    // Double-click on the tray icon: the frame's restore-from-tray.
    void trayDoubleClick();
    // The minimised window was restored from the taskbar.
    void restoredByTaskbar();
    // The window became visible by another way than the commands above.
    void windowShown();
    // The window became the active one. A minimised window that is active again was restored
    // by the desktop: Wayland compositors tell no window of a restore but by activating it.
    void windowActivated();
    // The notification area disappeared.
    void trayLost();

    // The close begins ("Exit", or Close in the frame's system menu). Returns whether the
    // window grows out of its centre for 350 ms first: only when it was hidden in the tray.
    bool close();

private:
    void hideOrMinimize();

    ShellView& m_view;
    WindowState m_state = WindowState::Shown;
};

} // namespace kelvane
