#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QMenu;
class QSystemTrayIcon;

namespace kelvane {

class ImageList;

// The tray icon component (`CoolTrayIcon1`): a QSystemTrayIcon showing a picture of the image
// list, with a hint, a visible flag and the `MinimizeToTray` flag the window-state logic reads.
// The right mouse button opens the popup menu at the pointer. In a notification area that
// embeds the icon (XEmbed trays) a single left click does nothing and a double-click raises
// restoreRequested(); a StatusNotifier host (Plasma, waybar, GNOME's AppIndicator extension)
// draws the icon itself and sends one activation per click, which raises it.
//
// Desktops without a system tray (GNOME without an extension, Wayland compositors without
// StatusNotifier support, a bare X server) cannot show the icon: isTrayAvailable() is then
// false and the window-state logic never hides the window, it minimises it to the taskbar
// instead; the popup menu's items are offered in the frame's system menu meanwhile. The
// answer is asked afresh each time (a tray host may start after the program: Qt embeds the
// icon when it appears, and the next "Send to tray" hides to it).
class TrayIcon final : public QObject {
    Q_OBJECT

public:
    explicit TrayIcon(const ImageList& images, QObject* parent = nullptr);
    ~TrayIcon() override;

    QSystemTrayIcon* systemTrayIcon() const { return m_tray; }

    int iconIndex() const { return m_iconIndex; }
    void setIconIndex(int index);

    QString hint() const;
    void setHint(const QString& hint);

    bool iconVisible() const;
    void setIconVisible(bool visible);

    bool minimizeToTray() const { return m_minimizeToTray; }
    void setMinimizeToTray(bool set) { m_minimizeToTray = set; }

    QMenu* popupMenu() const { return m_menu; }
    void setPopupMenu(QMenu* menu);

    // Whether a notification area shows the icon now. Tests replace the question.
    bool isTrayAvailable() const;
    void setAvailabilityProbe(std::function<bool()> probe);

    // Whether a StatusNotifier host draws the icon (it has no place of its own on the screen
    // then), as opposed to an embedding tray. Tests replace the question.
    bool isDrawnByHost() const;
    void setHostProbe(std::function<bool()> probe);

signals:
    // The user asked to restore the window from the tray (see above).
    void restoreRequested();

private:
    const ImageList& m_images;
    QSystemTrayIcon* m_tray;
    QMenu* m_menu = nullptr;
    int m_iconIndex = -1;
    bool m_visible = false;
    bool m_minimizeToTray = false;
    std::function<bool()> m_probe;
    std::function<bool()> m_hostProbe;
};

} // namespace kelvane
