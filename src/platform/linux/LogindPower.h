#pragma once

#include "PowerPort.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

class QDBusMessage;

namespace kelvane {

// The power services of a Linux desktop: systemd-logind (org.freedesktop.login1) on the
// system bus for power off, reboot, suspend and hibernate; the desktop's session manager on
// the session bus for a graceful log off, logind's TerminateSession of our own session when
// none answers. Reports the NT family, so the privilege step asks logind's Can... first.
//
// Every power request is sent asynchronously and returns at once: polkit may be asking the
// user for a password meanwhile, and the event loop keeps running. A refusal or failure
// reaches the failure handler later, on the event loop, with a reason built from the D-Bus
// error. Only the Can... and name-owner queries block, each for at most kQueryTimeoutMs.
class LogindPower final : public PowerPort {
public:
    // How long a query (Can..., NameHasOwner) may block the caller.
    static constexpr int kQueryTimeoutMs = 2000;
    // How long a power request may wait for its answer: polkit may be asking the user.
    static constexpr int kRequestTimeoutMs = 10 * 60 * 1000;

    // Talks to logind over `systemBus` and to session managers over `sessionBus`.
    LogindPower(QDBusConnection systemBus, QDBusConnection sessionBus);
    ~LogindPower() override;
    LogindPower(const LogindPower&) = delete;
    LogindPower& operator=(const LogindPower&) = delete;

    // 2, the NT family.
    std::uint32_t platformId() override;

    // Reboot flag: CanReboot; shut down or power off flag: CanPowerOff; true when logind
    // answers "yes" or "challenge". Log off (no flag) needs no privilege: true when a session
    // manager or logind is there to do it. False when logind is missing or fails to answer.
    bool enableShutdownPrivilege(std::uint32_t flags) override;

    // Reboot flag: Reboot(true); shut down or power off flag: PowerOff(true); otherwise a
    // log off: GNOME Logout(1), KDE logout(), Xfce Logout(false, true), the first that
    // answers, else logind TerminateSession("self"), else Terminate() of the session that
    // GetSessionByPID names for this process (logind versions without "self"). `reason` has
    // no counterpart here.
    void exitWindows(std::uint32_t flags, std::uint32_t reason) override;

    // For "POWRPROF.dll" "SetSuspendState": nullptr while org.freedesktop.login1 has no owner
    // on the system bus, else the adapter's entry: Hibernate(true) when `hibernate` is
    // non-zero, else Suspend(true); the force and wake arguments have no counterpart.
    SuspendEntry* lookupSuspendEntry(const std::string& library,
                                     const std::string& entryName) override;

    void setFailureHandler(FailureHandler handler) override;

    // True while a call sent by this adapter waits for its answer. A log off may take several
    // calls in turn; each is sent before the previous one counts as answered.
    bool hasPendingCalls() const { return m_pending > 0; }

private:
    class Entry;
    using Reply = std::function<void(const QDBusMessage& reply)>;

    // Sends `call` on `bus` and runs `done` with the reply or the error on the event loop,
    // never inside this call. False when the call could not even be handed to the bus.
    bool send(QDBusConnection& bus, const QDBusMessage& call, int timeoutMs, Reply done);
    // A power request to logind whose only interesting answer is an error; false when it
    // could not be sent.
    bool requestFromLogind(const QString& method, const QVariantList& args);
    void logOffThroughSessionManager(std::size_t candidate);
    void terminateOwnSession();
    void terminateSessionByPid();
    void fail(const QString& request, const QDBusMessage& error);
    void report(const QString& request, const QString& reason);

    bool hasOwner(QDBusConnection& bus, const QString& name);
    QString canAnswer(const QString& method);

    QDBusConnection m_system;
    QDBusConnection m_session;
    FailureHandler m_failed;
    std::unique_ptr<Entry> m_entry;
    int m_pending = 0;
    // Parent of the pending calls' watchers and context of their callbacks: destroyed first,
    // so no callback runs on a destroyed adapter.
    QObject m_calls;
};

} // namespace kelvane
