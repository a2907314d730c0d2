#include "BusIdleSource.h"

#include "BusNameWatch.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <utility>

namespace kelvane {

namespace {

bool isMissingHere(const QString& error) {
    return error == QLatin1String("org.freedesktop.DBus.Error.UnknownObject") ||
           error == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod") ||
           error == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface");
}

bool isAbsence(const QString& error) {
    return error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
           error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

} // namespace

BusIdleSource::Service BusIdleSource::mutterIdleMonitor() {
    return {QStringLiteral("org.gnome.Mutter.IdleMonitor"),
            {QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core")},
            QStringLiteral("org.gnome.Mutter.IdleMonitor"),
            QStringLiteral("GetIdletime"),
            "GNOME (Mutter idle monitor)"};
}

BusIdleSource::Service BusIdleSource::freedesktopScreenSaver() {
    return {QStringLiteral("org.freedesktop.ScreenSaver"),
            {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")},
            QStringLiteral("org.freedesktop.ScreenSaver"),
            QStringLiteral("GetSessionIdleTime"),
            "KDE (org.freedesktop.ScreenSaver)"};
}

BusIdleSource::BusIdleSource(QDBusConnection session, Service service)
    : m_bus(std::move(session))
    , m_service(std::move(service)) {
    m_owner = new BusNameWatch(m_bus, {m_service.busName}, &m_calls);
    // A service that starts again may be another one, or one that answers now.
    QObject::connect(m_owner, &BusNameWatch::ownerChanged, &m_calls, [this] {
        m_refuses = false;
        m_pathIndex = 0;
    });
}

BusIdleSource::~BusIdleSource() = default;

bool BusIdleSource::isOffered() const {
    return m_bus.isConnected() && !m_refuses && !m_owner->isAbsent(m_service.busName);
}

void BusIdleSource::ask(Answer answer) {
    call(m_pathIndex, std::move(answer));
}

void BusIdleSource::call(int pathIndex, Answer answer) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        m_service.busName, m_service.paths.at(pathIndex), m_service.interface, m_service.method);
    // A desktop that does not run the service must not get it started for this.
    message.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, kAnswerWaitMs), &m_calls);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_calls,
                     [this, watcher, pathIndex, answer = std::move(answer)]() mutable {
                         watcher->deleteLater();
                         answered(pathIndex, watcher->reply(), std::move(answer));
                     });
}

void BusIdleSource::answered(int pathIndex, const QDBusMessage& reply, Answer answer) {
    if (reply.type() == QDBusMessage::ReplyMessage) {
        const QString signature = reply.signature();
        if (signature == QLatin1String("t") || signature == QLatin1String("u")) {
            m_pathIndex = pathIndex;
            answer(reply.arguments().constFirst().toULongLong());
            return;
        }
        m_refuses = true; // not the service this source knows
        answer(std::nullopt);
        return;
    }
    const QString error = reply.errorName();
    if (isMissingHere(error) && pathIndex + 1 < m_service.paths.size()) {
        call(pathIndex + 1, std::move(answer));
        return;
    }
    // Absence is followed by the name watch; a timeout or a passing failure stays this
    // question's alone.
    if (isMissingHere(error) || error == QLatin1String("org.freedesktop.DBus.Error.NotSupported"))
        m_refuses = true;
    else if (isAbsence(error))
        m_pathIndex = 0;
    answer(std::nullopt);
}

} // namespace kelvane
