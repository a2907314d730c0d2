#pragma once

#include "PowerPort.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QDBusMessage;

namespace kelvane {

class BusNameWatch;

// The power services of a Linux desktop. Where the desktop's session manager runs (GNOME,
// KDE Plasma, Xfce, on the session bus) shut down, reboot and log off go through it, without
// its confirmation dialog: the programs of the session get their chance to save their work or
// to object, as they do when the user ends the session from the desktop's own menu. Where none
// runs, systemd-logind (org.freedesktop.login1, system bus) powers off, reboots, and ends our
// own session; a stand by always goes to logind. Before each request logind's Can... answers
// say whether it may be asked for.
//
// Nothing here waits for D-Bus. Every request is sent asynchronously and returns at once:
// polkit may be asking the user for a password meanwhile, and the event loop keeps running; a
// refusal reaches the failure handler later, on the event loop, with a reason built from the
// D-Bus error. Who runs (logind, the session managers) and logind's Can... answers are kept
// from the buses' NameOwnerChanged and logind's PropertiesChanged signals, asked again after
// each use, and read from memory when the privilege step or a request needs them.
class LogindPower final : public PowerPort {
public:
    // How long a power request may wait for its answer: polkit may be asking the user.
    static constexpr int kRequestTimeoutMs = 10 * 60 * 1000;

    // Talks to logind over `systemBus` and to session managers over `sessionBus`.
    LogindPower(QDBusConnection systemBus, QDBusConnection sessionBus);
    ~LogindPower() override;
    LogindPower(const LogindPower&) = delete;
    LogindPower& operator=(const LogindPower&) = delete;

    // Whether shut down, reboot or log off may be asked for now, the step before each of them.
    // Reboot: logind's CanReboot; shut down: CanPowerOff; true when it answered "yes" or
    // "challenge", false for "no", "na" or a failed answer. Where logind is not running, true
    // when a session manager runs. Log off needs no privilege: true when a session manager or
    // logind is there to do it. Before the first answers have arrived (the first moments of the
    // program) true, and the request finds out.
    bool allows(PowerAction action);

    // allows() (shut down, reboot, log off) or canSuspend() (stand by), then sendRequest();
    // refused with kPrivilegeRefusedMessage where allows() says no, nothing where canSuspend()
    // does.
    std::optional<Refusal> request(const PowerRequest& request) override;

    // Whether a stand by goes to logind: once it has been there for one, it is asked from then
    // on (should it have gone meanwhile, the failed request says so); until then, while it is
    // not known to be absent.
    bool canSuspend() const;

    // What stands against a hibernate before it is asked for: logind not running, or its
    // CanHibernate saying "no" or "na" (in plain words). Nothing for the other actions, nor
    // before logind's first answer.
    std::optional<Refusal> refusalOf(PowerAction action) override;

    // Sends `request` without the step before it. Shut down, reboot and log off go through the
    // desktop's session manager, the first of GNOME, KDE and Xfce whose session runs:
    //   log off:   GNOME Logout(1)     KDE logout()             Xfce Logout(false, true)
    //   shut down: GNOME see below     KDE logoutAndShutdown()  Xfce Shutdown(true)
    //   reboot:    GNOME see below     KDE logoutAndReboot()    Xfce Restart(true)
    // (no confirmation; Xfce's true: the session may be saved). GNOME is first asked whether a
    // program objects (IsInhibited); those that do are named, and nothing is ended. GNOME's
    // Shutdown() and Reboot() would ask the user again: logind is asked instead (PowerOff(true),
    // Reboot(true)) with a shutdown delay lock held, and Logout(1) ends the session when logind
    // announces the shutdown, as gnome-session does once its own dialog is confirmed. KDE's
    // org.kde.Shutdown is started by the bus, Plasma's session being seen by its ksmserver.
    // Before a shut down or reboot is handed over, logind is asked whether it would do it
    // (CanPowerOff, CanReboot): "challenge" names the blocking inhibitors, or has polkit ask
    // for the authorization while the session still runs; "no" is reported. Without a session
    // manager, logind: PowerOff(true), Reboot(true), or TerminateSession("self") (else
    // Terminate() of the session that GetSessionByPID names, for logind versions without
    // "self"). A session manager that refuses, or whose programs object, is reported, never
    // overruled through logind; a user's cancel in a desktop dialog is the user's answer and is
    // not. A shut down always powers off. Stand by: logind's Suspend(true).
    void sendRequest(const PowerRequest& request);

    void setFailureHandler(FailureHandler handler) override;

    // A failure handler that shows a box holds `then` back until the box has closed.
    void afterPendingRequests(std::uint32_t limitMs, std::function<void()> then) override;

    // True while a request sent by this adapter waits for its answer. A request may take
    // several calls in turn; each is sent before the previous one counts as answered.
    bool hasPendingCalls() const { return m_pending > 0; }
    // True until the first answers about who runs and what logind allows have arrived, and
    // while asking them again.
    bool isSettling() const;

private:
    enum class Exit { LogOff, PowerOff, Reboot };
    using Reply = std::function<void(const QDBusMessage& reply)>;
    static Exit exitOf(PowerAction action);
    // What the failure handler is told was asked for.
    static QString requestName(Exit exit);

    // Sends `call` on `bus` and runs `done` with the reply or the error on the event loop,
    // never inside this call. False when the call could not even be handed to the bus.
    bool send(QDBusConnection& bus, const QDBusMessage& call, int timeoutMs, Reply done);
    // A power request to logind whose only interesting answer is an error; false when it
    // could not be sent.
    bool requestFromLogind(const QString& method, const QVariantList& args);
    // The steps of handing an end of the session to sessionManagers()[candidate]: logind's
    // consent (shut down, reboot), the programs' objections (GNOME), the request.
    void exitThroughSessionManager(Exit exit, std::size_t candidate);
    void authorizeBeforeTheSessionEnds(Exit exit, std::size_t candidate);
    void askForObjections(Exit exit, std::size_t candidate);
    void nameObjections(Exit exit, std::size_t candidate);
    void handOver(Exit exit, std::size_t candidate);
    // GNOME's shut down and reboot: logind first, with a delay lock; the session's end when
    // logind announces the shutdown (PrepareForShutdown).
    void exitAroundTheSession(Exit exit, std::size_t candidate);
    void shutdownAnnounced(bool starting);
    void exitThroughLogind(Exit exit);
    // logind's LockSession of our own session, else the desktop's org.freedesktop.ScreenSaver
    // Lock; a failure of both is reported.
    void lockScreen();
    void terminateOwnSession();
    void terminateSessionByPid();
    void fail(const QString& request, const QDBusMessage& error);
    void report(const QString& request, const QString& reason);
    void runWaitersIfDone();

    void askCanAnswers();
    bool anySessionManagerMayRun() const;
    bool logindAllows(const QString& method) const;

    QDBusConnection m_system;
    QDBusConnection m_session;
    FailureHandler m_failed;
    bool m_suspendFound = false;
    int m_pending = 0;
    int m_handling = 0; // answers whose handler runs (and may show a box) at this moment
    int m_queries = 0;
    // logind's Can... answers by method; an empty answer: the question failed.
    QHash<QString, QString> m_canAnswers;
    std::vector<std::function<void()>> m_waiters;
    bool m_waitLimitPassed = false;
    // The session whose end logind's announcement of the shutdown is to bring, and the delay
    // lock that holds the shutdown back meanwhile.
    std::optional<std::size_t> m_sessionToEnd;
    QDBusUnixFileDescriptor m_sessionEndLock;
    // Parent of the watches, the pending calls' watchers and the wait's timer, and context of
    // their callbacks: destroyed first, so no callback runs on a destroyed adapter.
    QObject m_calls;
    BusNameWatch* m_systemNames = nullptr;
    BusNameWatch* m_sessionNames = nullptr;
    QTimer* m_waitLimit = nullptr;
};

} // namespace kelvane
