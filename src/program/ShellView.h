#pragma once

namespace kelvane {

// What the window-state logic asks of the main window, its taskbar entry and the tray icon.
// The Qt side implements it over the real window; tests record the calls.
class ShellView {
public:
    virtual ~ShellView() = default;

    // The tray component's `MinimizeToTray` flag.
    virtual bool minimizeToTray() const = 0;
    virtual void setMinimizeToTray(bool set) = 0;

    // Whether a notification area shows the tray icon at this moment. A tray host may come
    // and go while the program runs, so this is asked each time it matters.
    virtual bool trayAvailable() const = 0;
    // Adds the icon to the notification area (true) or removes it (false).
    virtual void setTrayIconVisible(bool visible) = 0;

    // Fades the main window out over 600 ms, then hides it and its taskbar entry. Returns at
    // once; the hide completes when the fade ends.
    virtual void fadeOutAndHide() = 0;
    // Minimises the main window to the taskbar (also from hidden: it comes back minimised).
    virtual void minimizeToTaskbar() = 0;
    // Shows the main window (normal if it was minimised) and puts it in front.
    virtual void showMainWindow() = 0;

    // The steps of the frame's restore-from-tray, called in this order.
    virtual void restoreTaskbarWindow() = 0;
    // Makes the main window visible and, if it is minimised, normal.
    virtual void showMainWindowNormal() = 0;
    // Brings the program back as a whole: in front and active.
    virtual void restoreApplication() = 0;
    // Raises the frame's `OnRestoreFromTray`.
    virtual void restoredFromTray() = 0;
};

} // namespace kelvane
