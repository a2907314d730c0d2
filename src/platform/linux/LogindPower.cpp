#include "LogindPower.h"

#include "BusNameWatch.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

namespace kelvane {

namespace {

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

// The desktops' own session managers, in the order they are tried. None of these calls asks
// again: the user chose the action when starting the countdown or choosing the quick action.
struct SessionManager {
    // The name the desktop's session owns while it runs.
    QString runsAs;
    // Where its requests go: started by the bus on the first call where it is not `runsAs`.
    QString service;
    QString path;
    QString interface;
    struct Call {
        QString method;
        QVariantList args;
    };
    Call logOff, shutDown, reboot;
    // GNOME ends nothing while a program of the session objects, and (without its shell)
    // would not say so: it is asked first.
    bool asksForObjections = false;
    // GNOME has no request that powers off or reboots without its shell's confirmation dialog:
    // logind is asked, with a delay lock held, and the session is ended (`shutDown`, `reboot`)
    // when logind announces the shutdown, as gnome-session does once its dialog is confirmed.
    bool endsOnLogindsAnnouncement = false;
};

const std::vector<SessionManager>& sessionManagers() {
    static const std::vector<SessionManager> managers{
        // Logout(mode): 1 = no confirmation (0 would show a dialog, 2 would ignore inhibitors).
        // Its Shutdown() and Reboot() open the shell's end-session dialog and hold their answer
        // until the user confirms a second time (60 s later on its own; for ever where no shell
        // runs).
        {QStringLiteral("org.gnome.SessionManager"),
         QStringLiteral("org.gnome.SessionManager"),
         QStringLiteral("/org/gnome/SessionManager"),
         QStringLiteral("org.gnome.SessionManager"),
         {QStringLiteral("Logout"), {QVariant::fromValue(quint32{1})}},
         {QStringLiteral("Logout"), {QVariant::fromValue(quint32{1})}},
         {QStringLiteral("Logout"), {QVariant::fromValue(quint32{1})}},
         true,
         true},
        // Plasma's session runs ksmserver; org.kde.Shutdown (plasma-shutdown) is started on
        // demand and ends the session without the logout prompt (that is org.kde.LogoutPrompt),
        // having ksmserver close it, then asks logind itself.
        {QStringLiteral("org.kde.ksmserver"),
         QStringLiteral("org.kde.Shutdown"),
         QStringLiteral("/Shutdown"),
         QStringLiteral("org.kde.Shutdown"),
         {QStringLiteral("logout"), {}},
         {QStringLiteral("logoutAndShutdown"), {}},
         {QStringLiteral("logoutAndReboot"), {}}},
        // Logout(show_dialog, allow_save); Shutdown(allow_save), Restart(allow_save): no dialog,
        // the session is saved as the user configured it.
        {QStringLiteral("org.xfce.SessionManager"),
         QStringLiteral("org.xfce.SessionManager"),
         QStringLiteral("/org/xfce/SessionManager"),
         QStringLiteral("org.xfce.Session.Manager"),
         {QStringLiteral("Logout"), {false, true}},
         {QStringLiteral("Shutdown"), {true}},
         {QStringLiteral("Restart"), {true}}},
    };
    return managers;
}

QStringList sessionManagerNames() {
    QStringList names;
    for (const SessionManager& manager : sessionManagers())
        names << manager.runsAs;
    return names;
}

const QString kGnomeInhibitor = QStringLiteral("org.gnome.SessionManager.Inhibitor");
// GNOME's inhibitor flag for ending the session.
constexpr quint32 kGnomeInhibitsLogout = 1;

const QString kPolkit = QStringLiteral("org.freedesktop.PolicyKit1");
// CheckAuthorization's flag: the authentication agent may ask the user.
constexpr quint32 kPolkitAllowUserInteraction = 1;

const QString kCanPowerOff = QStringLiteral("CanPowerOff");
const QString kCanReboot = QStringLiteral("CanReboot");
const QString kCanHibernate = QStringLiteral("CanHibernate");

// The desktop's screen locker, where logind has no session of ours to lock.
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");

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

// A user's "Cancel" in a dialog of the desktop or of the authentication agent (GLib's
// G_IO_ERROR_CANCELLED, as GNOME's session manager passes it on; polkit's Cancelled): the
// user's answer, not a failure.
bool isUsersCancel(const QDBusMessage& error) {
    const QString name = error.errorName();
    return name.endsWith(QLatin1String("_g_2dio_2derror_2dquark.Code19")) ||
           name == QLatin1String("org.freedesktop.PolicyKit1.Error.Cancelled");
}

// What one of GNOME's inhibitors says of itself.
struct GnomeObjection {
    QString app;
    QString reason;
    quint32 flags = kGnomeInhibitsLogout; // unanswered: counted as objecting

    void take(const char* method, const QVariant& value) {
        const QLatin1String name(method);
        if (name == QLatin1String("GetAppId"))
            app = value.toString();
        else if (name == QLatin1String("GetReason"))
            reason = value.toString();
        else
            flags = value.toUInt();
    }
};

// "programs of the session object to ending it: Files (Copying files), backup": each
// program that holds back the end of the session, with its reason.
QString objectionsReason(const std::vector<GnomeObjection>& objections) {
    QStringList programs;
    for (const GnomeObjection& objection : objections) {
        if ((objection.flags & kGnomeInhibitsLogout) == 0)
            continue;
        QString program = objection.app.isEmpty() ? QStringLiteral("a program") : objection.app;
        if (!objection.reason.isEmpty())
            program += QStringLiteral(" (") + objection.reason + QLatin1Char(')');
        programs << program;
    }
    if (programs.isEmpty())
        return QStringLiteral("a program of the session objects to ending it");
    return QStringLiteral("programs of the session object to ending it: ") +
           programs.join(QStringLiteral(", "));
}

// Why polkit could not ask for the authorization logind wants.
QString polkitFailure(const QDBusMessage& error) {
    const QString name = error.errorName();
    if (name.endsWith(QLatin1String(".ServiceUnknown")) ||
        name.endsWith(QLatin1String(".NameHasNoOwner")))
        return QStringLiteral("it needs an administrator's authorization, and polkit is not "
                              "running to ask you for it");
    return QStringLiteral("it needs an administrator's authorization, and polkit could not ask "
                          "you for it (") +
           name + QLatin1Char(')');
}

// CheckAuthorization's (bba{ss}): granted, and whether the user dismissed the dialog.
struct PolkitResult {
    bool authorized = false;
    bool dismissed = false;
};

PolkitResult polkitResult(const QDBusMessage& reply) {
    PolkitResult result;
    if (reply.arguments().isEmpty())
        return result;
    const auto answer = reply.arguments().constFirst().value<QDBusArgument>();
    bool challenge = false;
    QMap<QString, QString> details;
    answer.beginStructure();
    answer >> result.authorized >> challenge >> details;
    answer.endStructure();
    result.dismissed = details.value(QStringLiteral("polkit.dismissed")) == QLatin1String("true");
    return result;
}

} // namespace

// Asks logind's Can... again when what they depend on changes: the inhibitors (logind's
// BlockInhibited and DelayInhibited properties) and the sessions (other users logged in).
// QtDBus delivers D-Bus signals only to slots named by their signature.
class LogindChanges final : public QObject {
    Q_OBJECT

public:
    LogindChanges(QDBusConnection& bus, std::function<void()> changed,
                  std::function<void(bool)> shutdownAnnounced, QObject* parent)
        : QObject(parent)
        , m_changed(std::move(changed))
        , m_shutdownAnnounced(std::move(shutdownAnnounced)) {
        bus.connect(kLogind, kLogindPath, kLogindManager, QStringLiteral("PrepareForShutdown"),
                    this, SLOT(prepareForShutdown(bool)));
        bus.connect(kLogind, kLogindPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                    QStringLiteral("PropertiesChanged"), this, SLOT(changed()));
        bus.connect(kLogind, kLogindPath, kLogindManager, QStringLiteral("SessionNew"), this,
                    SLOT(changed()));
        bus.connect(kLogind, kLogindPath, kLogindManager, QStringLiteral("SessionRemoved"), this,
                    SLOT(changed()));
    }

public slots:
    void changed() { m_changed(); }
    void prepareForShutdown(bool starting) { m_shutdownAnnounced(starting); }

private:
    std::function<void()> m_changed;
    std::function<void(bool)> m_shutdownAnnounced;
};

LogindPower::LogindPower(QDBusConnection systemBus, QDBusConnection sessionBus)
    : m_system(std::move(systemBus))
    , m_session(std::move(sessionBus)) {
    m_systemNames = new BusNameWatch(m_system, {kLogind}, &m_calls);
    m_sessionNames = new BusNameWatch(m_session, sessionManagerNames(), &m_calls);
    // logind that comes (again) may answer otherwise; one that went answers nothing.
    QObject::connect(m_systemNames, &BusNameWatch::ownerChanged, &m_calls,
                     [this](const QString& /*name*/, bool present) {
                         if (present)
                             askCanAnswers();
                         else
                             m_canAnswers.clear();
                     });
    if (m_system.isConnected())
        new LogindChanges(
            m_system, [this] { askCanAnswers(); },
            [this](bool starting) { shutdownAnnounced(starting); }, &m_calls);
    m_waitLimit = new QTimer(&m_calls);
    m_waitLimit->setSingleShot(true);
    QObject::connect(m_waitLimit, &QTimer::timeout, &m_calls, [this] {
        m_waitLimitPassed = true;
        runWaitersIfDone();
    });
    askCanAnswers();
}

LogindPower::~LogindPower() = default;

LogindPower::Exit LogindPower::exitOf(PowerAction action) {
    switch (action) {
    case PowerAction::Reboot:
        return Exit::Reboot;
    case PowerAction::LogOff:
        return Exit::LogOff;
    case PowerAction::ShutDown:
    case PowerAction::StandBy:
    case PowerAction::Hibernate:
    case PowerAction::Lock:
        break;
    }
    return Exit::PowerOff;
}

QString LogindPower::requestName(Exit exit) {
    switch (exit) {
    case Exit::Reboot:
        return QStringLiteral("Reboot");
    case Exit::PowerOff:
        return QStringLiteral("PowerOff");
    case Exit::LogOff:
        break;
    }
    return QStringLiteral("Logout");
}

bool LogindPower::isSettling() const {
    return m_queries > 0 || m_systemNames->isSettling() || m_sessionNames->isSettling();
}

bool LogindPower::anySessionManagerMayRun() const {
    for (const SessionManager& manager : sessionManagers())
        if (!m_sessionNames->isAbsent(manager.runsAs))
            return true;
    return false;
}

bool LogindPower::logindAllows(const QString& method) const {
    if (m_systemNames->isAbsent(kLogind))
        return anySessionManagerMayRun();
    const auto answer = m_canAnswers.constFind(method);
    if (answer == m_canAnswers.constEnd())
        return true; // not answered yet: the request itself finds out
    return *answer == QLatin1String("yes") || *answer == QLatin1String("challenge");
}

bool LogindPower::allows(PowerAction action) {
    switch (exitOf(action)) {
    case Exit::Reboot: {
        const bool allowed = logindAllows(kCanReboot);
        askCanAnswers(); // for the next time, should it have changed meanwhile
        return allowed;
    }
    case Exit::PowerOff: {
        const bool allowed = logindAllows(kCanPowerOff);
        askCanAnswers();
        return allowed;
    }
    case Exit::LogOff:
        // Ending one's own session takes no privilege; what matters is that something is
        // there to end it.
        return anySessionManagerMayRun() || !m_systemNames->isAbsent(kLogind);
    }
    return false;
}

bool LogindPower::canSuspend() const {
    return m_suspendFound || !m_systemNames->isAbsent(kLogind);
}

std::optional<PowerPort::Refusal> LogindPower::request(const PowerRequest& request) {
    if (request.action == PowerAction::StandBy) {
        if (canSuspend())
            sendRequest(request);
        return std::nullopt;
    }
    if (request.action == PowerAction::Hibernate || request.action == PowerAction::Lock) {
        if (auto refusal = refusalOf(request.action))
            return refusal;
        sendRequest(request);
        return std::nullopt;
    }
    if (!allows(request.action))
        return Refusal{kPrivilegeRefusedMessage, MessageType::Error};
    sendRequest(request);
    return std::nullopt;
}

std::optional<PowerPort::Refusal> LogindPower::refusalOf(PowerAction action) {
    if (action != PowerAction::Hibernate)
        return std::nullopt; // a lock takes no privilege, and a failed one is reported
    if (m_systemNames->isAbsent(kLogind))
        return Refusal{std::string(kCannotHibernateMessage) + " (systemd-logind is not running).",
                       MessageType::Warning};
    const auto answer = m_canAnswers.constFind(kCanHibernate);
    askCanAnswers();
    if (answer == m_canAnswers.constEnd() || answer->isEmpty() || *answer == QLatin1String("yes") ||
        *answer == QLatin1String("challenge"))
        return std::nullopt;
    // "na": no swap to hibernate to, or the kernel cannot; "no": not allowed to.
    const QString why =
        *answer == QLatin1String("na")
            ? QStringLiteral(" (it has nowhere to keep the memory, or the system does "
                             "not offer it).")
            : QStringLiteral(" (you are not allowed to).");
    return Refusal{kCannotHibernateMessage + why.toStdString(), MessageType::Warning};
}

void LogindPower::sendRequest(const PowerRequest& request) {
    if (request.action == PowerAction::StandBy) {
        m_suspendFound = true;
        requestFromLogind(QStringLiteral("Suspend"), {true});
        return;
    }
    if (request.action == PowerAction::Hibernate) {
        requestFromLogind(QStringLiteral("Hibernate"), {true});
        return;
    }
    if (request.action == PowerAction::Lock) {
        lockScreen();
        return;
    }
    exitThroughSessionManager(exitOf(request.action), 0);
}

void LogindPower::setFailureHandler(FailureHandler handler) {
    m_failed = std::move(handler);
}

void LogindPower::afterPendingRequests(std::uint32_t limitMs, std::function<void()> then) {
    if (!then)
        return;
    if (m_pending == 0 && m_handling == 0) {
        then();
        return;
    }
    m_waiters.push_back(std::move(then));
    if (!m_waitLimit->isActive())
        m_waitLimit->start(static_cast<int>(std::min<std::uint32_t>(limitMs, 24u * 3600 * 1000)));
}

void LogindPower::runWaitersIfDone() {
    // A box shown by a failure handler keeps its answer in hand until the user closes it.
    if (m_waiters.empty() || m_handling > 0 || (m_pending > 0 && !m_waitLimitPassed))
        return;
    m_waitLimit->stop();
    m_waitLimitPassed = false;
    auto waiters = std::move(m_waiters);
    m_waiters.clear();
    for (const auto& then : waiters)
        then();
}

bool LogindPower::send(QDBusConnection& bus, const QDBusMessage& call, int timeoutMs, Reply done) {
    ++m_pending;
    auto answered = [this, done = std::move(done)](const QDBusMessage& reply) {
        // Before `done`, which may send the next call of a chain (so nobody sees a gap) or
        // show a box.
        --m_pending;
        ++m_handling;
        done(reply);
        --m_handling;
        runWaitersIfDone();
    };
    QDBusPendingCall pending = bus.asyncCall(call, timeoutMs);
    if (pending.isFinished()) {
        // Failed before it left (no bus), or answered already (a quick refusal): from the
        // event loop all the same, so the caller never sees its callback run inside its own
        // call. Only the first was never handed to the bus.
        const bool sent =
            !(pending.isError() && pending.error().type() == QDBusError::Disconnected);
        QMetaObject::invokeMethod(
            &m_calls,
            [answered = std::move(answered), reply = pending.reply()] { answered(reply); },
            Qt::QueuedConnection);
        return sent;
    }
    auto* watcher = new QDBusPendingCallWatcher(pending, &m_calls);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_calls,
                     [watcher, answered = std::move(answered)] {
                         watcher->deleteLater();
                         answered(watcher->reply());
                     });
    return true;
}

void LogindPower::askCanAnswers() {
    if (!m_system.isConnected())
        return;
    for (const QString& method : {kCanPowerOff, kCanReboot, kCanHibernate}) {
        ++m_queries;
        auto* watcher =
            new QDBusPendingCallWatcher(m_system.asyncCall(logindCall(method)), &m_calls);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_calls,
                         [this, watcher, method] {
                             watcher->deleteLater();
                             --m_queries;
                             const QDBusMessage reply = watcher->reply();
                             m_canAnswers.insert(method, reply.type() == QDBusMessage::ReplyMessage
                                                             ? reply.arguments().value(0).toString()
                                                             : QString());
                         });
    }
}

bool LogindPower::requestFromLogind(const QString& method, const QVariantList& args) {
    return send(m_system, logindCall(method, args), kRequestTimeoutMs,
                [this, method](const QDBusMessage& reply) {
                    if (reply.type() == QDBusMessage::ErrorMessage)
                        fail(method, reply);
                });
}

void LogindPower::lockScreen() {
    // An empty session name is the caller's own session; logind tells the desktop's locker.
    send(m_system, logindCall(QStringLiteral("LockSession"), {QString()}), kRequestTimeoutMs,
         [this](const QDBusMessage& reply) {
             if (reply.type() == QDBusMessage::ReplyMessage)
                 return;
             // No logind, or no session of ours in it: the desktop's own locker.
             const QString logindSaid = describe(reply);
             send(m_session,
                  QDBusMessage::createMethodCall(kScreenSaver, QStringLiteral("/ScreenSaver"),
                                                 kScreenSaver, QStringLiteral("Lock")),
                  kRequestTimeoutMs, [this, logindSaid](const QDBusMessage& answer) {
                      if (answer.type() == QDBusMessage::ErrorMessage)
                          report(QStringLiteral("Lock"),
                                 QStringLiteral("logind: %1; the desktop's screen saver: %2")
                                     .arg(logindSaid, describe(answer)));
                  });
         });
}

void LogindPower::exitThroughSessionManager(Exit exit, std::size_t candidate) {
    const auto& managers = sessionManagers();
    while (candidate < managers.size() && m_sessionNames->isAbsent(managers[candidate].runsAs))
        ++candidate;
    if (!m_session.isConnected() || candidate >= managers.size()) {
        exitThroughLogind(exit);
        return;
    }
    // A session manager ends the session first and asks logind afterwards, when nobody is left
    // to tell of a refusal, or to answer an authentication dialog: logind is asked first
    // whether it would power off or reboot. Where it does not run, the session manager may
    // have a way of its own; GNOME's power exits ask logind first anyway.
    if (exit == Exit::LogOff || m_systemNames->isAbsent(kLogind) ||
        managers[candidate].endsOnLogindsAnnouncement) {
        askForObjections(exit, candidate);
        return;
    }
    const QString method = exit == Exit::PowerOff ? kCanPowerOff : kCanReboot;
    send(m_system, logindCall(method), kRequestTimeoutMs,
         [this, exit, candidate, method](const QDBusMessage& reply) {
             if (reply.type() != QDBusMessage::ReplyMessage) {
                 // A failed question is no refusal: the session manager tries.
                 askForObjections(exit, candidate);
                 return;
             }
             const QString answer = reply.arguments().value(0).toString();
             m_canAnswers.insert(method, answer);
             if (answer == QLatin1String("yes"))
                 askForObjections(exit, candidate);
             else if (answer == QLatin1String("challenge"))
                 authorizeBeforeTheSessionEnds(exit, candidate);
             else
                 report(requestName(exit),
                        QStringLiteral("the system does not allow it (logind's %1 answers \"%2\")")
                            .arg(method, answer));
         });
}

void LogindPower::authorizeBeforeTheSessionEnds(Exit exit, std::size_t candidate) {
    // logind challenges a program that holds a blocking inhibitor lock; those are named and
    // nothing is overruled. Otherwise it wants an administrator's authorization: polkit's
    // agent asks for it now, while the session runs; granted, it is kept for the session a
    // while, and the session manager's own request finds it.
    const QString request = requestName(exit);
    send(m_system, logindCall(QStringLiteral("ListInhibitors")), kRequestTimeoutMs,
         [this, exit, candidate, request](const QDBusMessage& list) {
             const QStringList holders =
                 blockingInhibitors(list, QStringLiteral("shutdown"), QString());
             if (!holders.isEmpty()) {
                 report(request, plainReason(kBlockedByInhibitor) + QStringLiteral("; held by ") +
                                     holders.join(QStringLiteral(", ")));
                 return;
             }
             const QString action = exit == Exit::PowerOff
                                        ? QStringLiteral("org.freedesktop.login1.power-off")
                                        : QStringLiteral("org.freedesktop.login1.reboot");
             QDBusArgument subject;
             subject.beginStructure();
             subject << QStringLiteral("system-bus-name")
                     << QVariantMap{{QStringLiteral("name"), m_system.baseService()}};
             subject.endStructure();
             QDBusMessage check = QDBusMessage::createMethodCall(
                 kPolkit, QStringLiteral("/org/freedesktop/PolicyKit1/Authority"),
                 QStringLiteral("org.freedesktop.PolicyKit1.Authority"),
                 QStringLiteral("CheckAuthorization"));
             QDBusArgument noDetails;
             noDetails.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QString>());
             noDetails.endMap();
             check.setArguments({QVariant::fromValue(subject), action,
                                 QVariant::fromValue(noDetails), kPolkitAllowUserInteraction,
                                 QString()});
             check.setInteractiveAuthorizationAllowed(true);
             send(m_system, check, kRequestTimeoutMs,
                  [this, exit, candidate, request](const QDBusMessage& answer) {
                      if (answer.type() == QDBusMessage::ErrorMessage) {
                          if (!isUsersCancel(answer))
                              report(request, polkitFailure(answer));
                          return;
                      }
                      const PolkitResult result = polkitResult(answer);
                      if (result.authorized)
                          askForObjections(exit, candidate);
                      else if (!result.dismissed)
                          report(request, QStringLiteral("the authorization was denied"));
                  });
         });
}

void LogindPower::askForObjections(Exit exit, std::size_t candidate) {
    const SessionManager& manager = sessionManagers()[candidate];
    if (!manager.asksForObjections) {
        handOver(exit, candidate);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        manager.service, manager.path, manager.interface, QStringLiteral("IsInhibited"));
    call.setArguments({QVariant::fromValue(kGnomeInhibitsLogout)});
    call.setAutoStartService(false);
    send(m_session, call, kRequestTimeoutMs, [this, exit, candidate](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool())
            nameObjections(exit, candidate);
        else
            handOver(exit, candidate); // nobody objects, or the request itself finds out
    });
}

void LogindPower::nameObjections(Exit exit, std::size_t candidate) {
    const SessionManager& manager = sessionManagers()[candidate];
    QDBusMessage call = QDBusMessage::createMethodCall(
        manager.service, manager.path, manager.interface, QStringLiteral("GetInhibitors"));
    call.setAutoStartService(false);
    const QString request = requestName(exit);
    send(m_session, call, kRequestTimeoutMs,
         [this, request, service = manager.service](const QDBusMessage& reply) {
             QList<QDBusObjectPath> paths;
             if (reply.type() == QDBusMessage::ReplyMessage)
                 reply.arguments().value(0).value<QDBusArgument>() >> paths;
             auto objections = std::make_shared<std::vector<GnomeObjection>>(paths.size());
             auto unanswered = std::make_shared<std::size_t>(paths.size() * 3);
             const auto finish = [this, request, objections] {
                 report(request, objectionsReason(*objections));
             };
             if (paths.isEmpty()) {
                 finish();
                 return;
             }
             for (std::size_t i = 0; i < static_cast<std::size_t>(paths.size()); ++i) {
                 for (const char* method : {"GetAppId", "GetReason", "GetFlags"}) {
                     QDBusMessage ask = QDBusMessage::createMethodCall(
                         service, paths[static_cast<qsizetype>(i)].path(), kGnomeInhibitor,
                         QString::fromLatin1(method));
                     ask.setAutoStartService(false);
                     send(m_session, ask, kRequestTimeoutMs,
                          [objections, unanswered, finish, i, method](const QDBusMessage& answer) {
                              if (answer.type() == QDBusMessage::ReplyMessage)
                                  (*objections)[i].take(method, answer.arguments().value(0));
                              if (--*unanswered == 0)
                                  finish();
                          });
                 }
             }
         });
}

void LogindPower::exitAroundTheSession(Exit exit, std::size_t candidate) {
    // The lock holds the power off back (logind waits up to its InhibitDelayMaxSec, 5 s by
    // default) until the session has ended: it goes when the session's end ends this program,
    // or when the end cannot be asked for.
    const QString request = requestName(exit);
    send(m_system,
         logindCall(
             QStringLiteral("Inhibit"),
             {QStringLiteral("shutdown"), QStringLiteral("Kelvane"),
              QStringLiteral("Ending the session before the ") +
                  (exit == Exit::PowerOff ? QStringLiteral("power off") : QStringLiteral("reboot")),
              QStringLiteral("delay")}),
         kRequestTimeoutMs, [this, exit, candidate, request](const QDBusMessage& lock) {
             if (lock.type() != QDBusMessage::ReplyMessage) {
                 // Without it logind would not wait for the session's programs.
                 fail(request, lock);
                 return;
             }
             m_sessionEndLock = lock.arguments().value(0).value<QDBusUnixFileDescriptor>();
             m_sessionToEnd = candidate;
             send(m_system, logindCall(request, {true}), kRequestTimeoutMs,
                  [this, request](const QDBusMessage& reply) {
                      if (reply.type() != QDBusMessage::ErrorMessage)
                          return;
                      m_sessionToEnd.reset();
                      m_sessionEndLock = QDBusUnixFileDescriptor();
                      if (!isUsersCancel(reply))
                          fail(request, reply);
                  });
         });
}

void LogindPower::shutdownAnnounced(bool starting) {
    if (!starting || !m_sessionToEnd)
        return;
    const SessionManager& manager = sessionManagers()[*m_sessionToEnd];
    m_sessionToEnd.reset();
    QDBusMessage call = QDBusMessage::createMethodCall(manager.service, manager.path,
                                                       manager.interface, manager.logOff.method);
    call.setArguments(manager.logOff.args);
    call.setAutoStartService(false);
    send(m_session, call, kRequestTimeoutMs, [this](const QDBusMessage& reply) {
        // The machine goes down whatever the answer; a session that does not end is not
        // waited for.
        if (reply.type() == QDBusMessage::ErrorMessage)
            m_sessionEndLock = QDBusUnixFileDescriptor();
    });
}

void LogindPower::handOver(Exit exit, std::size_t candidate) {
    const SessionManager& manager = sessionManagers()[candidate];
    if (exit != Exit::LogOff && manager.endsOnLogindsAnnouncement) {
        exitAroundTheSession(exit, candidate);
        return;
    }
    const SessionManager::Call& request = exit == Exit::LogOff     ? manager.logOff
                                          : exit == Exit::PowerOff ? manager.shutDown
                                                                   : manager.reboot;
    QDBusMessage call = QDBusMessage::createMethodCall(manager.service, manager.path,
                                                       manager.interface, request.method);
    call.setArguments(request.args);
    // A desktop that is not running must not be started just to end it; a running one's
    // service started on demand is.
    call.setAutoStartService(manager.service != manager.runsAs);
    send(m_session, call, kRequestTimeoutMs, [this, exit, candidate](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ErrorMessage || isUsersCancel(reply))
            return;
        // Gone since it was last seen: the next way. Any other answer is the desktop's word.
        if (isAbsent(reply.errorName()))
            exitThroughSessionManager(exit, candidate + 1);
        else
            fail(requestName(exit), reply);
    });
}

void LogindPower::exitThroughLogind(Exit exit) {
    switch (exit) {
    case Exit::Reboot:
        requestFromLogind(QStringLiteral("Reboot"), {true});
        break;
    case Exit::PowerOff:
        requestFromLogind(QStringLiteral("PowerOff"), {true});
        break;
    case Exit::LogOff:
        terminateOwnSession();
        break;
    }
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
    send(m_system, logindCall(QStringLiteral("GetSessionByPID"), {pid}), kRequestTimeoutMs,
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
    send(m_system, logindCall(QStringLiteral("ListInhibitors")), kRequestTimeoutMs,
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

} // namespace kelvane

#include "LogindPower.moc"
