#include "BusNameWatch.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>

namespace kelvane {

BusNameWatch::BusNameWatch(QDBusConnection bus, const QStringList& names, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus)) {
    for (const QString& name : names)
        m_owners.insert(name, Owner::Unknown);
    if (!m_bus.isConnected()) {
        for (const QString& name : names)
            m_owners[name] = Owner::Absent;
        return;
    }
    // The watcher first, the questions after it: a change that the answer no longer sees
    // arrives as a signal.
    m_watcher = new QDBusServiceWatcher(this);
    m_watcher->setConnection(m_bus);
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    m_watcher->setWatchedServices(names);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString& name, const QString& /*oldOwner*/, const QString& newOwner) {
                set(name, !newOwner.isEmpty());
            });
    for (const QString& name : names) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
        call << name;
        auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        connect(pending, &QDBusPendingCallWatcher::finished, this, [this, name, pending] {
            pending->deleteLater();
            const QDBusMessage reply = pending->reply();
            // The bus sends its answers and signals in the order things happened, so
            // whichever arrives later is the newer.
            set(name,
                reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool());
        });
    }
}

BusNameWatch::Owner BusNameWatch::owner(const QString& name) const {
    return m_owners.value(name, Owner::Unknown);
}

bool BusNameWatch::isSettling() const {
    for (const Owner owner : m_owners)
        if (owner == Owner::Unknown)
            return true;
    return false;
}

void BusNameWatch::set(const QString& name, bool present) {
    const Owner now = present ? Owner::Present : Owner::Absent;
    if (m_owners.value(name) == now)
        return;
    m_owners[name] = now;
    emit ownerChanged(name, present);
}

} // namespace kelvane
