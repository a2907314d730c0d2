#include "WindowShell.h"

#include "ApplicationWindow.h"
#include "TrayIcon.h"

namespace kelvane::win32 {

WindowShell::WindowShell(HWND mainWindow, ApplicationWindow& application, TrayIcon& tray)
    : m_main(mainWindow)
    , m_application(application)
    , m_tray(tray)
    , m_state(*this) {}

bool WindowShell::minimizeToTray() const {
    return m_tray.minimizeToTray();
}

void WindowShell::setMinimizeToTray(bool set) {
    m_tray.setMinimizeToTray(set);
}

bool WindowShell::trayAvailable() const {
    return m_tray.isShown();
}

void WindowShell::setTrayIconVisible(bool visible) {
    m_tray.setIconVisible(visible);
}

void WindowShell::fadeOutAndHide() {
    if (IsWindowVisible(m_main) && !AnimateWindow(m_main, kFadeOutMs, kFadeOutFlags))
        ShowWindow(m_main, SW_HIDE);
    if (IsWindowVisible(m_main))
        ShowWindow(m_main, SW_HIDE);
    if (!m_otherShowing || !m_otherShowing())
        m_application.hideButton();
}

void WindowShell::minimizeToTaskbar() {
    // The main window must be showing for the owner's minimise to take it along and bring it
    // back on the restore.
    if (!IsWindowVisible(m_main))
        ShowWindow(m_main, SW_SHOWNA);
    m_application.minimize();
}

void WindowShell::showMainWindow() {
    showMainWindowNormal();
    restoreApplication();
}

void WindowShell::restoreTaskbarWindow() {
    m_application.showButton();
}

void WindowShell::showMainWindowNormal() {
    if (m_application.isMinimized())
        m_application.restore();
    m_application.showButton();
    ShowWindow(m_main, SW_SHOW);
}

void WindowShell::restoreApplication() {
    SetForegroundWindow(m_main);
    SetActiveWindow(m_main);
}

void WindowShell::restoredFromTray() {
    if (m_restoredFromTray)
        m_restoredFromTray();
}

bool WindowShell::growFromCentre() {
    if (IsWindowVisible(m_main))
        return false;
    if (!AnimateWindow(m_main, kGrowMs, kGrowFlags))
        ShowWindow(m_main, SW_SHOW);
    return true;
}

void WindowShell::otherWindowShown(bool shown) {
    if (shown)
        m_application.showButton();
    else if (!IsWindowVisible(m_main))
        m_application.hideButton();
}

} // namespace kelvane::win32
