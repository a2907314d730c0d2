#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QDBusServiceWatcher;

namespace kelvane {

// Whether a few well-known names have an owner on one bus, kept up to date from the bus's
// NameOwnerChanged signals, so that nobody has to ask the bus (and wait for it) at the moment
// it matters. Each name is asked about once, asynchronously, when the watch is made; until
// that answer comes its owner is Unknown. A bus that is not connected has no owners.
class BusNameWatch final : public QObject {
    Q_OBJECT

public:
    enum class Owner { Unknown, Present, Absent };

    BusNameWatch(QDBusConnection bus, const QStringList& names, QObject* parent = nullptr);

    // Unknown for a name that is not watched, too.
    Owner owner(const QString& name) const;
    bool isPresent(const QString& name) const { return owner(name) == Owner::Present; }
    bool isAbsent(const QString& name) const { return owner(name) == Owner::Absent; }
    // True until every watched name has had its first answer.
    bool isSettling() const;

signals:
    // A name was found owned (`present`) or without an owner: on its first answer and on
    // every change after it.
    void ownerChanged(const QString& name, bool present);

private:
    void set(const QString& name, bool present);

    QDBusConnection m_bus;
    QDBusServiceWatcher* m_watcher = nullptr;
    QHash<QString, Owner> m_owners;
};

} // namespace kelvane
