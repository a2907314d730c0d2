#include "DesktopNotices.h"

#include "ApplicationId.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>
#include <utility>

namespace kelvane {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The hint "urgency": 2 = critical, which servers show until it is answered.
constexpr uchar kCritical = 2;

QDBusMessage call(const QString& method, const QVariantList& args) {
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    message.setArguments(args);
    return message;
}

} // namespace

DesktopNotices::DesktopNotices(QDBusConnection session, QObject* parent)
    : QObject(parent)
    , m_session(std::move(session)) {
    m_session.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                      SLOT(actionInvoked(quint32, QString)));
    m_session.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                      SLOT(notificationClosed(quint32, quint32)));
}

void DesktopNotices::showUrgent(const std::string& title, const std::string& body,
                                const std::vector<Action>& actions) {
    if (!m_session.isConnected())
        return;
    QStringList pairs;
    for (const Action& action : actions)
        pairs << QString::fromStdString(action.key) << QString::fromStdString(action.label);
    const QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue(kCritical)},
                            {QStringLiteral("desktop-entry"), QString::fromLatin1(kApplicationId)}};
    const QDBusMessage notify =
        call(QStringLiteral("Notify"),
             {QStringLiteral("Kelvane PRO"), QVariant::fromValue(m_id),
              QString::fromLatin1(kApplicationId), QString::fromStdString(title),
              QString::fromStdString(body), pairs, hints, kNeverExpires});
    ++m_pendingShows;
    m_closeWhenShown = false;
    auto* watcher = new QDBusPendingCallWatcher(m_session.asyncCall(notify), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        --m_pendingShows;
        const QDBusPendingReply<quint32> reply = *watcher;
        if (reply.isError())
            return; // no server: nothing shows
        m_id = reply.value();
        if (m_closeWhenShown && m_pendingShows == 0) {
            m_closeWhenShown = false;
            close();
        }
    });
}

void DesktopNotices::close() {
    if (m_pendingShows > 0)
        m_closeWhenShown = true;
    if (m_id != 0)
        m_session.asyncCall(call(QStringLiteral("CloseNotification"),
                                 {QVariant::fromValue(std::exchange(m_id, 0))}));
}

void DesktopNotices::setActionHandler(ActionHandler handler) {
    m_handler = std::move(handler);
}

void DesktopNotices::actionInvoked(quint32 id, const QString& key) {
    if (id == 0 || id != m_id)
        return; // another program's, or an earlier notice of ours
    if (m_handler)
        m_handler(key.toStdString());
}

void DesktopNotices::notificationClosed(quint32 id, quint32 /*reason*/) {
    if (id != 0 && id == m_id)
        m_id = 0;
}

} // namespace kelvane
