#include "TrayIcon.h"

#include "ImageList.h"
#include "WindowSystem.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <utility>

namespace kelvane {

TrayIcon::TrayIcon(const ImageList& images, QObject* parent)
    : QObject(parent)
    , m_images(images)
    , m_tray(new QSystemTrayIcon(this))
    , m_probe(&QSystemTrayIcon::isSystemTrayAvailable) {
    setObjectName(QStringLiteral("CoolTrayIcon1"));
    m_tray->setObjectName(QStringLiteral("CoolTrayIcon1Icon"));
    // The right button opens the context menu inside QSystemTrayIcon itself. An embedding
    // tray reports Trigger for a single click and before every double-click, which is left
    // alone there; a StatusNotifier host's Activate comes as Trigger alone.
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                const bool host = isDrawnByHost();
                if ((reason == QSystemTrayIcon::DoubleClick && !host) ||
                    (reason == QSystemTrayIcon::Trigger && host))
                    emit restoreRequested();
            });
    // Qt's StatusNotifier item reports no geometry; an embedded icon has the place it was
    // clicked at.
    m_hostProbe = [tray = m_tray] { return tray->geometry().isEmpty(); };
}

bool TrayIcon::isDrawnByHost() const {
    return m_hostProbe && m_hostProbe();
}

void TrayIcon::setHostProbe(std::function<bool()> probe) {
    m_hostProbe = std::move(probe);
}

TrayIcon::~TrayIcon() {
    m_tray->hide();
}

void TrayIcon::setIconIndex(int index) {
    m_iconIndex = index;
    m_tray->setIcon(m_images.icon(index));
}

QString TrayIcon::hint() const {
    return m_tray->toolTip();
}

void TrayIcon::setHint(const QString& hint) {
    m_tray->setToolTip(hint);
}

bool TrayIcon::iconVisible() const {
    return m_visible;
}

void TrayIcon::setIconVisible(bool visible) {
    m_visible = visible;
    // Qt's embedding tray is X11's: on Wayland without a StatusNotifier host nothing can show
    // the icon, and Qt's try only warns on stderr. Once a host runs, the next show reaches it.
    if (visible && WindowSystem::isWayland() && !isTrayAvailable())
        return;
    m_tray->setVisible(visible);
}

void TrayIcon::setPopupMenu(QMenu* menu) {
    m_menu = menu;
    m_tray->setContextMenu(menu);
}

bool TrayIcon::isTrayAvailable() const {
    return m_probe && m_probe();
}

void TrayIcon::setAvailabilityProbe(std::function<bool()> probe) {
    m_probe = std::move(probe);
}

} // namespace kelvane
