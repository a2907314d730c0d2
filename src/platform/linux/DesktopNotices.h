#pragma once

#include "NoticePort.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace kelvane {

// Notices through the desktop's notification server (org.freedesktop.Notifications on the
// session bus: GNOME Shell, Plasma, Xfce's notifyd, dunst, mako ...): urgency critical, no
// expiry, the actions as the server's buttons, the program's desktop entry and icon. A new
// notice replaces the one shown; the server's ActionInvoked for it reaches the handler, and its
// NotificationClosed forgets it. Without a server every call is lost quietly.
class DesktopNotices final : public QObject, public NoticePort {
    Q_OBJECT

public:
    // Notify's expire_timeout: never.
    static constexpr int kNeverExpires = 0;

    explicit DesktopNotices(QDBusConnection session, QObject* parent = nullptr);

    void showUrgent(const std::string& title, const std::string& body,
                    const std::vector<Action>& actions) override;
    void close() override;
    void setActionHandler(ActionHandler handler) override;

    // The server's id of the notice shown, 0 for none (or not yet known).
    quint32 shownId() const { return m_id; }

private slots:
    void actionInvoked(quint32 id, const QString& key);
    void notificationClosed(quint32 id, quint32 reason);

private:
    QDBusConnection m_session;
    ActionHandler m_handler;
    quint32 m_id = 0;
    // A Notify on its way: its answer brings the id. A close asked for meanwhile closes it then.
    int m_pendingShows = 0;
    bool m_closeWhenShown = false;
};

} // namespace kelvane
