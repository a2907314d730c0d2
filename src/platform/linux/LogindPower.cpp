#include "LogindPower.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QStringList>
#include <vector>

namespace kelvane {

namespace {

enum class Exit { LogOff, PowerOff, Reboot };

Exit exitOf(std::uint32_t flags) {
    if ((flags & ewx::REBOOT) != 0)
        return Exit::Reboot;
    if ((flags & (ewx::SHUTDOWN | ewx::POWEROFF)) != 0)
        return Exit::PowerOff;
    return Exit::LogOff;
}

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kLogindManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kLogindSession = QStringLiteral("org.freedesktop.login1.Session");

const QString kBlockedByInhibitor = QStringLiteral("org.freedesktop.login1.BlockedByInhibitorLock");
const QString kNoSuchSession = QStringLiteral("org.freedesktop.login1.NoSuchSession");

QDBusMessage logindCall(const QString& method, const QVariantList& args = {}) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kLogind, kLogindPath, kLogindManager, method);
    call.setArguments(args);
    return call;
}

// The desktops' own log off, in the order they are tried. Each logs off without asking
// again: the user chose the log off when starting the countdown.
struct SessionManager {
    QString service;
    QString path;
    QString interface;
    QString method;
    QVariantList args;
};

const std::vector<SessionManager>& sessionManagers() {
    static const std::vector<SessionManager> managers{
        // Logout(mode): 1 = no confirmation (0 would show a dialog, 2 would ignore inhibitors).
        {QStringLiteral("org.gnome.SessionManager"),
         QStringLiteral("/org/gnome/SessionManager"),
         QStringLiteral("org.gnome.SessionManager"),
         QStringLiteral("Logout"),
         {QVariant::fromValue(quint32{1})}},
        {QStringLiteral("org.kde.Shutdown"),
         QStringLiteral("/Shutdown"),
         QStringLiteral("org.kde.Shutdown"),
         QStringLiteral("logout"),
         {}},
        // Logout(show_dialog, allow_save): no dialog; the session is saved as configured.
        {QStringLiteral("org.xfce.SessionManager"),
         QStringLiteral("/org/xfce/SessionManager"),
         QStringLiteral("org.xfce.Session.Manager"),
         QStringLiteral("Logout"),
         {false, true}},
    };
    return managers;
}

// Errors that say nobody at that name speaks that interface: try the next way.
bool isAbsent(const QString& errorName) {
    static const QStringList absent{
        QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
        QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
    };
    return absent.contains(errorName);
}

QString plainReason(const QString& errorName) {
    const auto is = [&errorName](const char* suffix) {
        return errorName.endsWith(QLatin1String(suffix));
    };
    if (errorName == kBlockedByInhibitor)
        return QStringLiteral("another program is blocking it with an inhibitor lock");
    if (is(".InteractiveAuthorizationRequired"))
        return QStringLiteral("it needs an authorization, and no authentication agent is "
                              "running to ask you for it");
    if (is(".AccessDenied") || is(".AuthFailed"))
        return QStringLiteral("the authorization was denied");
    if (is(".ServiceUnknown") || is(".NameHasNoOwner"))
        return QStringLiteral("systemd-logind (org.freedesktop.login1) is not running");
    if (is(".Disconnected"))
        return QStringLiteral("the D-Bus system bus is not available");
    if (is(".NoReply") || is(".Timeout") || is(".TimedOut"))
        return QStringLiteral("no answer came in time");
    if (errorName == kNoSuchSession || is(".NoSessionForPID"))
        return QStringLiteral("this program does not run inside a login session");
    return QStringLiteral("the request was refused");
}

// "<plain reason> (<error name>: <error message>)": the plain words for the user, the
// system's own words for whoever has to fix it.
QString describe(const QDBusMessage& error) {
    QString details = error.errorName();
    if (!error.errorMessage().isEmpty())
        details += QStringLiteral(": ") + error.errorMessage();
    return plainReason(error.errorName()) + QStringLiteral(" (") + details + QLatin1Char(')');
}

// The blocking inhibitors of ListInhibitors' a(ssssuu) (what, who, why, mode, uid, pid) that
// hold back `what` and that the error message does not name yet, as "who (why)".
QStringList blockingInhibitors(const QDBusMessage& reply, const QString& what,
                               const QString& alreadyNamed) {
    QStringList holders;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return holders;
    const auto list = reply.arguments().constFirst().value<QDBusArgument>();
    if (list.currentSignature() != QLatin1String("a(ssssuu)"))
        return holders;
    list.beginArray();
    while (!list.atEnd()) {
        QString inhibited, who, why, mode;
        quint32 uid = 0, pid = 0;
        list.beginStructure();
        list >> inhibited >> who >> why >> mode >> uid >> pid;
        list.endStructure();
        if (mode.startsWith(QLatin1String("block")) &&
            inhibited.split(QLatin1Char(':')).contains(what) && !alreadyNamed.contains(who))
            holders << who + QStringLiteral(" (") + why + QLatin1Char(')');
    }
    list.endArray();
    return holders;
}

} // namespace

class LogindPower::Entry final : public SuspendEntry {
public:
    explicit Entry(LogindPower& power)
        : m_power(power) {}

    std::int32_t call(std::int32_t hibernate, std::int32_t /*forceCritical*/,
                      std::int32_t /*disableWakeEvent*/) override {
        const QString method =
            hibernate != 0 ? QStringLiteral("Hibernate") : QStringLiteral("Suspend");
        return m_power.requestFromLogind(method, {true}) ? 1 : 0;
    }

private:
    LogindPower& m_power;
};

LogindPower::LogindPower(QDBusConnection systemBus, QDBusConnection sessionBus)
    : m_system(std::move(systemBus))
    , m_session(std::move(sessionBus)) {}

LogindPower::~LogindPower() = default;

std::uint32_t LogindPower::platformId() {
    return 2;
}

bool LogindPower::enableShutdownPrivilege(std::uint32_t flags) {
    switch (exitOf(flags)) {
    case Exit::Reboot: {
        const QString answer = canAnswer(QStringLiteral("CanReboot"));
        return answer == QLatin1String("yes") || answer == QLatin1String("challenge");
    }
    case Exit::PowerOff: {
        const QString answer = canAnswer(QStringLiteral("CanPowerOff"));
        return answer == QLatin1String("yes") || answer == QLatin1String("challenge");
    }
    case Exit::LogOff:
        // Ending one's own session takes no privilege; what matters is that something is
        // there to end it.
        for (const SessionManager& manager : sessionManagers())
            if (hasOwner(m_session, manager.service))
                return true;
        return hasOwner(m_system, kLogind);
    }
    return false;
}

void LogindPower::exitWindows(std::uint32_t flags, std::uint32_t /*reason*/) {
    switch (exitOf(flags)) {
    case Exit::Reboot:
        requestFromLogind(QStringLiteral("Reboot"), {true});
        break;
    case Exit::PowerOff:
        requestFromLogind(QStringLiteral("PowerOff"), {true});
        break;
    case Exit::LogOff:
        logOffThroughSessionManager(0);
        break;
    }
}

SuspendEntry* LogindPower::lookupSuspendEntry(const std::string& library,
                                              const std::string& entryName) {
    if (library != "POWRPROF.dll" || entryName != "SetSuspendState")
        return nullptr;
    if (!m_entry) {
        if (!hasOwner(m_system, kLogind))
            return nullptr;
        m_entry = std::make_unique<Entry>(*this);
    }
    return m_entry.get();
}

void LogindPower::setFailureHandler(FailureHandler handler) {
    m_failed = std::move(handler);
}

bool LogindPower::send(QDBusConnection& bus, const QDBusMessage& call, int timeoutMs, Reply done) {
    ++m_pending;
    QDBusPendingCall pending = bus.asyncCall(call, timeoutMs);
    if (pending.isFinished()) {
        // Failed before it left (no bus): answer from the event loop all the same, so the
        // caller never sees its callback run inside its own call.
        QMetaObject::invokeMethod(
            &m_calls,
            [this, done = std::move(done), reply = pending.reply()] {
                --m_pending;
                done(reply);
            },
            Qt::QueuedConnection);
        return !pending.isError();
    }
    auto* watcher = new QDBusPendingCallWatcher(pending, &m_calls);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_calls,
                     [this, watcher, done = std::move(done)] {
                         watcher->deleteLater();
                         const QDBusMessage reply = watcher->reply();
                         // Before `done`: it may show a box, or end with this adapter. A
                         // chain's next call is sent inside `done`, so nobody sees a gap.
                         --m_pending;
                         done(reply);
                     });
    return true;
}

bool LogindPower::requestFromLogind(const QString& method, const QVariantList& args) {
    return send(m_system, logindCall(method, args), kRequestTimeoutMs,
                [this, method](const QDBusMessage& reply) {
                    if (reply.type() == QDBusMessage::ErrorMessage)
                        fail(method, reply);
                });
}

void LogindPower::logOffThroughSessionManager(std::size_t candidate) {
    const auto& managers = sessionManagers();
    if (!m_session.isConnected() || candidate >= managers.size()) {
        terminateOwnSession();
        return;
    }
    const SessionManager& manager = managers[candidate];
    QDBusMessage call = QDBusMessage::createMethodCall(manager.service, manager.path,
                                                       manager.interface, manager.method);
    call.setArguments(manager.args);
    // A desktop that is not running must not be started just to log it off.
    call.setAutoStartService(false);
    send(m_session, call, kRequestTimeoutMs, [this, candidate](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ErrorMessage)
            return;
        if (isAbsent(reply.errorName()))
            logOffThroughSessionManager(candidate + 1);
        else
            fail(QStringLiteral("Logout"), reply);
    });
}

void LogindPower::terminateOwnSession() {
    send(m_system, logindCall(QStringLiteral("TerminateSession"), {QStringLiteral("self")}),
         kRequestTimeoutMs, [this](const QDBusMessage& reply) {
             if (reply.type() != QDBusMessage::ErrorMessage)
                 return;
             // logind before "self" was a known name says it knows no session "self".
             if (reply.errorName() == kNoSuchSession)
                 terminateSessionByPid();
             else
                 fail(QStringLiteral("Logout"), reply);
         });
}

void LogindPower::terminateSessionByPid() {
    const auto pid = static_cast<quint32>(QCoreApplication::applicationPid());
    send(m_system, logindCall(QStringLiteral("GetSessionByPID"), {pid}), kQueryTimeoutMs,
         [this](const QDBusMessage& reply) {
             if (reply.type() == QDBusMessage::ErrorMessage) {
                 fail(QStringLiteral("Logout"), reply);
                 return;
             }
             const QString path = reply.arguments().value(0).value<QDBusObjectPath>().path();
             const QDBusMessage terminate = QDBusMessage::createMethodCall(
                 kLogind, path, kLogindSession, QStringLiteral("Terminate"));
             send(m_system, terminate, kRequestTimeoutMs, [this](const QDBusMessage& answer) {
                 if (answer.type() == QDBusMessage::ErrorMessage)
                     fail(QStringLiteral("Logout"), answer);
             });
         });
}

void LogindPower::fail(const QString& request, const QDBusMessage& error) {
    const QString reason = describe(error);
    if (error.errorName() != kBlockedByInhibitor) {
        report(request, reason);
        return;
    }
    // Name the programs that hold the lock when logind's message does not.
    const bool sleeps =
        request == QLatin1String("Suspend") || request == QLatin1String("Hibernate");
    const QString what = sleeps ? QStringLiteral("sleep") : QStringLiteral("shutdown");
    send(m_system, logindCall(QStringLiteral("ListInhibitors")), kQueryTimeoutMs,
         [this, request, reason, what, message = error.errorMessage()](const QDBusMessage& list) {
             const QStringList holders = blockingInhibitors(list, what, message);
             if (holders.isEmpty())
                 report(request, reason);
             else
                 report(request,
                        reason + QStringLiteral("; held by ") + holders.join(QStringLiteral(", ")));
         });
}

void LogindPower::report(const QString& request, const QString& reason) {
    if (m_failed)
        m_failed(request.toStdString(), reason.toStdString());
}

bool LogindPower::hasOwner(QDBusConnection& bus, const QString& name) {
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    call << name;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kQueryTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
}

QString LogindPower::canAnswer(const QString& method) {
    // Can... never waits for polkit to ask the user, so a short block is all it costs.
    const QDBusMessage reply = m_system.call(logindCall(method), QDBus::Block, kQueryTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {};
    return reply.arguments().value(0).toString();
}

} // namespace kelvane
