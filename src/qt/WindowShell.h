#pragma once

#include "ShellView.h"
#include "ShellWindowState.h"
#include "WindowAnimator.h"

#include <QObject>
#include <QTimer>

class QAction;
class QMenu;
class QWidget;

namespace kelvane {

class SkinnedFrame;
class TrayIcon;

// The window-state logic on a real window: ShellView over the main window, its tray icon and
// its animations. Double-clicks on the tray icon, the frame's minimise button and minimising
// or restoring through the window manager reach the logic from here; the window's handlers
// call state() for the rest ("Send to tray", "Restore", the "Show" items, the resize notification,
// the settings load) and closeRequested() from its close event.
//
// While the window is hidden in the tray the shell checks once a second that a tray is still
// there; if it went away, the window comes back minimised to the taskbar.
class WindowShell final : public QObject, public ShellView {
    Q_OBJECT

public:
    WindowShell(QWidget& window, TrayIcon& tray, QObject* parent = nullptr);

    ShellWindowState& state() { return m_state; }
    WindowAnimator& animator() { return m_animator; }

    // The frame's minimise button and "Minimize" go through the logic; the system menu offers
    // the tray menu's items (under "Tray Menu") whenever no tray shows the icon.
    void attachFrame(SkinnedFrame& frame);
    QAction* trayFallbackAction() const { return m_fallbackAction; }

    // Call from the window's closeEvent, after the close's own steps: true when
    // the window may close now; false when the grow animation has begun (ignore the event:
    // the window closes itself when the animation ends).
    bool closeRequested();
    // A close has begun (the close's own steps are not to run twice).
    bool isClosing() const { return m_closing; }

    // While hidden in the tray, once a second: back to the taskbar if the tray has gone.
    void checkTray();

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

signals:
    // The frame's `OnRestoreFromTray`: the last step of a double-click restore.
    void restoredFromTrayRaised();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillFallbackMenu();

    QWidget& m_window;
    TrayIcon& m_tray;
    WindowAnimator m_animator;
    ShellWindowState m_state;
    QTimer m_trayWatch;
    QMenu* m_fallbackMenu = nullptr;
    QAction* m_fallbackAction = nullptr;
    QAction* m_fallbackSeparator = nullptr;
    bool m_closing = false;
    bool m_closeReady = false;
};

} // namespace kelvane
