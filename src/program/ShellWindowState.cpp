#include "ShellWindowState.h"

#include "ShellView.h"

namespace kelvane {

const char* windowStateName(WindowState state) {
    switch (state) {
    case WindowState::Shown:
        return "Shown";
    case WindowState::HiddenInTray:
        return "HiddenInTray";
    case WindowState::Minimised:
        return "Minimised";
    case WindowState::Closed:
        return "Closed";
    }
    return "?";
}

ShellWindowState::ShellWindowState(ShellView& view)
    : m_view(view) {}

// Each command records the new state before it calls the view: the view's calls make the
// window system report back (a minimise, a show), and those reports must find the state
// already reached.

void ShellWindowState::windowLoaded() {
    m_view.setMinimizeToTray(false);
}

void ShellWindowState::windowCreated() {
    m_state = WindowState::Shown;
    m_view.setTrayIconVisible(true);
}

void ShellWindowState::settingsLoaded(bool trayWhenMinimized) {
    m_view.setMinimizeToTray(trayWhenMinimized);
}

void ShellWindowState::formResize(bool trayWhenMinimized) {
    m_view.setMinimizeToTray(trayWhenMinimized);
}

void ShellWindowState::hideOrMinimize() {
    if (m_view.trayAvailable()) {
        // The icon is the only way back, so it must be there before the window goes.
        m_state = WindowState::HiddenInTray;
        m_view.setTrayIconVisible(true);
        m_view.fadeOutAndHide();
    } else if (m_state != WindowState::Minimised) {
        m_state = WindowState::Minimised;
        m_view.minimizeToTaskbar();
    }
}

void ShellWindowState::sendToTray() {
    if (m_state == WindowState::Shown || m_state == WindowState::Minimised)
        hideOrMinimize();
}

void ShellWindowState::minimizeButton() {
    if (m_state != WindowState::Shown && m_state != WindowState::Minimised)
        return;
    if (m_view.minimizeToTray()) {
        hideOrMinimize();
    } else {
        m_state = WindowState::Minimised;
        m_view.minimizeToTaskbar();
    }
}

void ShellWindowState::minimizedExternally() {
    if (m_state != WindowState::Shown)
        return;
    // Already minimised: going to the tray only has to hide it.
    m_state = WindowState::Minimised;
    if (m_view.minimizeToTray())
        hideOrMinimize();
}

void ShellWindowState::restore() {
    if (m_state == WindowState::Closed)
        return;
    m_state = WindowState::Shown;
    m_view.showMainWindow();
}

void ShellWindowState::trayDoubleClick() {
    if (m_state == WindowState::Closed)
        return;
    m_state = WindowState::Shown;
    m_view.setMinimizeToTray(false);
    m_view.restoreTaskbarWindow();
    m_view.showMainWindowNormal();
    m_view.restoreApplication();
    m_view.setTrayIconVisible(false);
    m_view.restoredFromTray();
}

void ShellWindowState::restoredByTaskbar() {
    if (m_state == WindowState::Minimised)
        m_state = WindowState::Shown;
}

void ShellWindowState::windowShown() {
    if (m_state == WindowState::HiddenInTray)
        m_state = WindowState::Shown;
}

void ShellWindowState::windowActivated() {
    if (m_state == WindowState::Minimised)
        m_state = WindowState::Shown;
}

void ShellWindowState::trayLost() {
    if (m_state != WindowState::HiddenInTray)
        return;
    m_state = WindowState::Minimised;
    m_view.minimizeToTaskbar();
}

bool ShellWindowState::close() {
    const bool grow = m_state == WindowState::HiddenInTray;
    m_state = WindowState::Closed;
    return grow;
}

} // namespace kelvane
