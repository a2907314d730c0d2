#include "WindowShell.h"

#include "SkinnedFrame.h"
#include "TrayIcon.h"
#include "WindowSystem.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace kelvane {

WindowShell::WindowShell(QWidget& window, TrayIcon& tray, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_tray(tray)
    , m_animator(&window)
    , m_state(*this) {
    connect(&m_tray, &TrayIcon::restoreRequested, this, [this] { m_state.trayDoubleClick(); });
    connect(&m_animator, &WindowAnimator::finished, this, [this](WindowAnimator::Kind kind) {
        if (kind == WindowAnimator::Kind::GrowFromCentre && m_closing) {
            m_closeReady = true;
            m_window.close();
        }
    });
    m_trayWatch.setInterval(1000);
    connect(&m_trayWatch, &QTimer::timeout, this, &WindowShell::checkTray);
    m_window.installEventFilter(this);
}

void WindowShell::attachFrame(SkinnedFrame& frame) {
    connect(&frame, &SkinnedFrame::minimizeRequested, this, [this] { m_state.minimizeButton(); });
    QMenu* systemMenu = frame.systemMenu();
    m_fallbackMenu = new QMenu(QStringLiteral("Tray Menu"), systemMenu);
    m_fallbackMenu->setObjectName(QStringLiteral("trayFallbackMenu"));
    QAction* first = systemMenu->actions().value(0);
    m_fallbackAction = systemMenu->insertMenu(first, m_fallbackMenu);
    m_fallbackSeparator = systemMenu->insertSeparator(first);
    connect(systemMenu, &QMenu::aboutToShow, this, &WindowShell::fillFallbackMenu);
    fillFallbackMenu();
}

void WindowShell::fillFallbackMenu() {
    if (!m_fallbackMenu)
        return;
    const bool needed = !m_tray.isTrayAvailable() && m_tray.popupMenu();
    m_fallbackMenu->clear();
    if (needed)
        m_fallbackMenu->addActions(m_tray.popupMenu()->actions());
    m_fallbackAction->setVisible(needed);
    m_fallbackSeparator->setVisible(needed);
}

bool WindowShell::closeRequested() {
    if (m_closeReady)
        return true;
    if (m_closing)
        return false; // the grow animation is running; its end closes the window
    m_closing = true;
    m_trayWatch.stop();
    if (!m_state.close()) {
        m_closeReady = true;
        return true;
    }
    m_animator.growFromCentre();
    return m_closeReady; // true if there was nothing to animate
}

void WindowShell::checkTray() {
    if (m_state.state() != WindowState::HiddenInTray) {
        m_trayWatch.stop();
        return;
    }
    if (!m_tray.isTrayAvailable())
        m_state.trayLost();
}

bool WindowShell::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_window || m_closing)
        return false;
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        const bool was = change->oldState() & Qt::WindowMinimized;
        const bool is = m_window.isMinimized();
        if (is && !was)
            m_state.minimizedExternally();
        else if (was && !is)
            m_state.restoredByTaskbar();
    } else if (event->type() == QEvent::Show &&
               m_animator.running() == WindowAnimator::Kind::None) {
        m_state.windowShown();
    } else if (event->type() == QEvent::WindowActivate) {
        m_state.windowActivated();
    }
    return false;
}

bool WindowShell::minimizeToTray() const {
    return m_tray.minimizeToTray();
}

void WindowShell::setMinimizeToTray(bool set) {
    m_tray.setMinimizeToTray(set);
}

bool WindowShell::trayAvailable() const {
    return m_tray.isTrayAvailable();
}

void WindowShell::setTrayIconVisible(bool visible) {
    m_tray.setIconVisible(visible);
}

void WindowShell::fadeOutAndHide() {
    m_animator.fadeOutAndHide();
    m_trayWatch.start();
}

void WindowShell::minimizeToTaskbar() {
    m_animator.cancel();
    m_window.showMinimized();
}

void WindowShell::showMainWindow() {
    showMainWindowNormal();
    restoreApplication();
}

void WindowShell::restoreTaskbarWindow() {
    // The taskbar entry is the window's own and comes back with it; only a fade still
    // running has to stop.
    m_animator.cancel();
}

void WindowShell::showMainWindowNormal() {
    m_animator.cancel();
    if (!m_window.isVisible()) {
        m_window.show();
    } else if (WindowSystem::isWayland() && !QGuiApplication::focusWindow()) {
        // xdg-shell has no request to leave "minimised", and Qt's idea of it follows what the
        // compositor last said (on KWin the state reads "normal" once the window is out of
        // sight): a window of a program without focus is mapped anew, a new toplevel the
        // compositor shows as any new window.
        m_window.hide();
        m_window.setWindowState(m_window.windowState() & ~Qt::WindowMinimized);
        m_window.show();
    } else if (m_window.isMinimized()) {
        m_window.showNormal();
    } else {
        m_window.show();
    }
}

void WindowShell::restoreApplication() {
    m_window.raise();
    m_window.activateWindow();
}

void WindowShell::restoredFromTray() {
    emit restoredFromTrayRaised();
}

} // namespace kelvane
