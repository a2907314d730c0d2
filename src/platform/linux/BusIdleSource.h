#pragma once

#include "IdleSource.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

class QDBusMessage;

namespace kelvane {

class BusNameWatch;

// The idle time from a desktop service on the session bus, whose one method takes no argument
// and answers a count of milliseconds.
//
// A service that is not running is not asked (its owner is followed); one that refuses the
// question (no such object, method or interface; NotSupported, as KDE answers on Wayland) is
// passed over until its name changes hands. A call that finds no answer within kAnswerWaitMs
// counts as unknown for that question only.
class BusIdleSource final : public IdleSource {
public:
    static constexpr int kAnswerWaitMs = 1000;

    struct Service {
        QString busName;
        QStringList paths; // tried in turn until one has the method
        QString interface;
        QString method;
        std::string description;
    };

    // GNOME: Mutter's idle monitor (GetIdletime -> t), on X11 and Wayland alike.
    static Service mutterIdleMonitor();
    // KDE Plasma's screen locker (GetSessionIdleTime -> u). Its introspection calls the value
    // "seconds", but it is milliseconds (KIdleTime's); on Wayland it answers NotSupported.
    static Service freedesktopScreenSaver();

    BusIdleSource(QDBusConnection session, Service service);
    ~BusIdleSource() override;
    BusIdleSource(const BusIdleSource&) = delete;
    BusIdleSource& operator=(const BusIdleSource&) = delete;

    std::string name() const override { return m_service.description; }
    bool isOffered() const override;
    void ask(Answer answer) override;

private:
    void call(int pathIndex, Answer answer);
    void answered(int pathIndex, const QDBusMessage& reply, Answer answer);

    QDBusConnection m_bus;
    Service m_service;
    int m_pathIndex = 0; // the path that answered last
    bool m_refuses = false;
    // Parent of the name watch and the calls' watchers: destroyed first, so that no answer
    // runs on a destroyed source.
    QObject m_calls;
    BusNameWatch* m_owner = nullptr;
};

} // namespace kelvane
