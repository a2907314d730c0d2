#include "LogindPower.h"

#include "AlertSettings.h"
#include "FakeKeepAwake.h"
#include "FakeMessageBox.h"
#include "FakeSoundPort.h"
#include "FakeTimerPort.h"
#include "PowerActions.h"
#include "PrivateBus.h"
#include "Scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// The adapter against a private dbus-daemon with fake logind and session managers
// (tests/support/dbus). Nothing here can reach the machine's own logind or desktop.

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

constexpr int kWaitMs = 10000;

// One call recorded by a fake; `args` as compact JSON, e.g. [true].
struct Call {
    std::string object;
    std::string method;
    std::string args;
};

struct Failure {
    std::string request;
    std::string reason;
};

class LogindPowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_systemBus.isRunning()) << m_systemBus.error().toStdString();
        ASSERT_TRUE(m_sessionBus.isRunning()) << m_sessionBus.error().toStdString();
        ASSERT_TRUE(m_records.isValid());
    }

    void TearDown() override {
        m_power.reset();
        for (const QString& name : m_connections)
            QDBusConnection::disconnectFromBus(name);
    }

    bool startLogind(const QStringList& options = {}) {
        const QStringList args = QStringList{fakeServiceDir() + QStringLiteral("/fake_logind.py"),
                                             QStringLiteral("--record"), recordFile()} +
                                 options;
        const bool started = m_systemBus.startService(systemPython(), args,
                                                      QStringLiteral("org.freedesktop.login1"));
        if (!started)
            ADD_FAILURE() << m_systemBus.error().toStdString();
        return started;
    }

    // GNOME, KDE or Xfce as their sessions are seen on the bus; KDE's org.kde.Shutdown is
    // started by the bus when it is first called.
    bool startSessionManager(const QString& desktop, const QStringList& options = {}) {
        static const QMap<QString, QString> names{
            {QStringLiteral("gnome"), QStringLiteral("org.gnome.SessionManager")},
            {QStringLiteral("kde"), QStringLiteral("org.kde.ksmserver")},
            {QStringLiteral("xfce"), QStringLiteral("org.xfce.SessionManager")},
            {QStringLiteral("screensaver"), QStringLiteral("org.freedesktop.ScreenSaver")}};
        const auto fake = [this, &options](const QString& role) {
            return QStringList{fakeServiceDir() + QStringLiteral("/fake_session_manager.py"),
                               QStringLiteral("--desktop"), role, QStringLiteral("--record"),
                               recordFile()} +
                   options;
        };
        bool started = m_sessionBus.startService(systemPython(), fake(desktop), names[desktop]);
        if (started && desktop == QLatin1String("kde"))
            started = m_sessionBus.addActivatableService(QStringLiteral("org.kde.Shutdown"),
                                                         systemPython(),
                                                         fake(QStringLiteral("kde-shutdown")));
        if (!started)
            ADD_FAILURE() << m_sessionBus.error().toStdString();
        return started;
    }

    bool startPolkit(const QString& answer) {
        const bool started = m_systemBus.startService(
            systemPython(),
            {fakeServiceDir() + QStringLiteral("/fake_polkit.py"), QStringLiteral("--record"),
             recordFile(), QStringLiteral("--answer"), answer},
            QStringLiteral("org.freedesktop.PolicyKit1"));
        if (!started)
            ADD_FAILURE() << m_systemBus.error().toStdString();
        return started;
    }

    QDBusConnection connection(const PrivateBus& bus) {
        m_connections << QStringLiteral("client-%1").arg(m_connections.size());
        return bus.connect(m_connections.back());
    }

    // The adapter under test, made on first use (after the fakes the test wants are up), once
    // it knows who runs.
    LogindPower& power() {
        if (!m_power) {
            usePower(connection(m_systemBus), connection(m_sessionBus));
            settle();
        }
        return *m_power;
    }

    void stopPower() { m_power.reset(); }

    void usePower(QDBusConnection system, QDBusConnection session) {
        m_power = std::make_unique<LogindPower>(std::move(system), std::move(session));
        m_power->setFailureHandler([this](const std::string& request, const std::string& reason) {
            failures.push_back({request, reason});
        });
    }

    // Waits until every call the adapter sent has been answered and handled. The fakes write
    // a call to the record before they answer it, so the record is complete then.
    void settle() {
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return !m_power->hasPendingCalls() && !m_power->isSettling(); }, kWaitMs));
    }

    // The calls that ask for something, without the adapter's own questions (logind's Can...).
    std::vector<Call> requests() const {
        std::vector<Call> result;
        for (const Call& call : calls())
            if (call.method.rfind("Can", 0) != 0)
                result.push_back(call);
        return result;
    }

    std::vector<std::string> requestMethods() const {
        std::vector<std::string> names;
        for (const Call& call : requests())
            names.push_back(call.method);
        return names;
    }

    std::vector<Call> calls() const {
        std::vector<Call> result;
        QFile file(recordFile());
        if (!file.open(QIODevice::ReadOnly))
            return result;
        while (!file.atEnd()) {
            const QJsonObject line = QJsonDocument::fromJson(file.readLine()).object();
            const QJsonDocument args(line.value(QStringLiteral("args")).toArray());
            result.push_back({line.value(QStringLiteral("object")).toString().toStdString(),
                              line.value(QStringLiteral("method")).toString().toStdString(),
                              args.toJson(QJsonDocument::Compact).toStdString()});
        }
        return result;
    }

    bool recorded(const std::string& method) const {
        for (const Call& call : calls())
            if (call.method == method)
                return true;
        return false;
    }

    QString recordFile() const { return m_records.filePath(QStringLiteral("calls.jsonl")); }

    std::vector<Failure> failures;

protected:
    PrivateBus m_systemBus;
    PrivateBus m_sessionBus;

private:
    QTemporaryDir m_records;
    QStringList m_connections;
    std::unique_ptr<LogindPower> m_power;
};

// --- the requests ------------------------------------------------------------------------

struct ExitCase {
    const char* name;
    PowerRequest request;
    const char* method;
};

void PrintTo(const ExitCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class ExitRequests : public LogindPowerTest, public ::testing::WithParamInterface<ExitCase> {};

// Without a session manager.
TEST_P(ExitRequests, AskLogindForTheirActionLettingPolkitAsk) {
    ASSERT_TRUE(startLogind());
    power().sendRequest(GetParam().request);
    settle();
    const auto recordedCalls = requests();
    ASSERT_EQ(recordedCalls.size(), 1u);
    EXPECT_EQ(recordedCalls[0].object, "/org/freedesktop/login1");
    EXPECT_EQ(recordedCalls[0].method, GetParam().method);
    EXPECT_EQ(recordedCalls[0].args, "[true]"); // interactive
    EXPECT_THAT(failures, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ExitRequests,
    ::testing::Values(ExitCase{"ShutDownAndPowerOff", {PowerAction::ShutDown}, "PowerOff"},
                      ExitCase{"ShutDownOnly", {PowerAction::ShutDown, false}, "PowerOff"},
                      ExitCase{"Reboot", {PowerAction::Reboot}, "Reboot"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// --- the privilege step ----------------------------------------------------------------

struct PrivilegeCase {
    const char* name;
    PowerAction action;
    QStringList options;
    bool granted;
};

void PrintTo(const PrivilegeCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class Privilege : public LogindPowerTest, public ::testing::WithParamInterface<PrivilegeCase> {};

TEST_P(Privilege, FollowsTheMatchingCanAnswer) {
    ASSERT_TRUE(startLogind(GetParam().options));
    EXPECT_EQ(power().allows(GetParam().action), GetParam().granted);
}

const QString kCanPowerOff = QStringLiteral("--can-power-off");
const QString kCanReboot = QStringLiteral("--can-reboot");

INSTANTIATE_TEST_SUITE_P(
    Answers, Privilege,
    ::testing::Values(
        PrivilegeCase{
            "PowerOffYes", PowerAction::ShutDown, {kCanPowerOff, "yes", kCanReboot, "no"}, true},
        PrivilegeCase{
            "PowerOffChallenge", PowerAction::ShutDown, {kCanPowerOff, "challenge"}, true},
        PrivilegeCase{
            "PowerOffNo", PowerAction::ShutDown, {kCanPowerOff, "no", kCanReboot, "yes"}, false},
        PrivilegeCase{"PowerOffNa", PowerAction::ShutDown, {kCanPowerOff, "na"}, false},
        PrivilegeCase{
            "RebootYes", PowerAction::Reboot, {kCanReboot, "yes", kCanPowerOff, "no"}, true},
        PrivilegeCase{"RebootChallenge", PowerAction::Reboot, {kCanReboot, "challenge"}, true},
        PrivilegeCase{
            "RebootNo", PowerAction::Reboot, {kCanReboot, "no", kCanPowerOff, "yes"}, false},
        PrivilegeCase{"CanCallFails",
                      PowerAction::ShutDown,
                      {"--refuse", "CanPowerOff=org.freedesktop.DBus.Error.AccessDenied"},
                      false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(LogindPowerTest, WithoutLogindThereIsNoPrivilegeAndNoSuspendEntryUntilItComes) {
    EXPECT_FALSE(power().allows(PowerAction::ShutDown));
    EXPECT_FALSE(power().allows(PowerAction::Reboot));
    // Nothing on either bus could end the session either.
    EXPECT_FALSE(power().allows(PowerAction::LogOff));
    EXPECT_FALSE(power().canSuspend());

    power().sendRequest({PowerAction::ShutDown});
    settle();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].request, "PowerOff");
    EXPECT_THAT(failures[0].reason, HasSubstr("systemd-logind"));
    EXPECT_THAT(failures[0].reason, HasSubstr("is not running"));

    // The next stand by looks again, once the bus has told that logind came; logind's answers
    // come with it.
    ASSERT_TRUE(startLogind({kCanPowerOff, "no"}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return power().canSuspend(); }, kWaitMs));
    settle();
    EXPECT_TRUE(power().allows(PowerAction::LogOff));
    EXPECT_TRUE(power().allows(PowerAction::Reboot));
    EXPECT_FALSE(power().allows(PowerAction::ShutDown));
}

TEST_F(LogindPowerTest, ALogindThatComesBackIsAskedAgain) {
    ASSERT_TRUE(startLogind({kCanPowerOff, "no"}));
    EXPECT_FALSE(power().allows(PowerAction::ShutDown));
    m_systemBus.stopServices();
    ASSERT_TRUE(startLogind({kCanPowerOff, "yes"}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return power().allows(PowerAction::ShutDown); }, kWaitMs));
}

// A session manager decides for itself where logind does not run (ConsoleKit systems).
TEST_F(LogindPowerTest, WithoutLogindASessionManagerStillShutsDown) {
    ASSERT_TRUE(startSessionManager(QStringLiteral("xfce")));
    EXPECT_TRUE(power().allows(PowerAction::ShutDown));
    EXPECT_TRUE(power().allows(PowerAction::Reboot));
    power().sendRequest({PowerAction::ShutDown});
    settle();
    EXPECT_THAT(requestMethods(), ElementsAre("Shutdown"));
    EXPECT_THAT(failures, IsEmpty());
}

// The privilege step, the suspend entry and every request read what they need from memory: a
// bus that hangs holds none of them up (each used to wait up to 2 s for its answer).
TEST_F(LogindPowerTest, NothingWaitsForABusThatHangs) {
    ASSERT_TRUE(startLogind());
    ASSERT_TRUE(startSessionManager(QStringLiteral("kde")));
    LogindPower& adapter = power();
    m_systemBus.pause();
    m_sessionBus.pause();
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(adapter.allows(PowerAction::ShutDown));
    EXPECT_TRUE(adapter.allows(PowerAction::Reboot));
    EXPECT_TRUE(adapter.allows(PowerAction::LogOff));
    EXPECT_TRUE(adapter.canSuspend());
    adapter.sendRequest({PowerAction::LogOff});
    adapter.sendRequest({PowerAction::ShutDown});
    const qint64 elapsed = clock.elapsed();
    EXPECT_LT(elapsed, 1000) << "a call waited for the bus";
    EXPECT_TRUE(adapter.hasPendingCalls());
    m_systemBus.resume();
    m_sessionBus.resume();
    settle();
    EXPECT_THAT(requestMethods(), ElementsAre("logout", "logoutAndShutdown"));
}

TEST_F(LogindPowerTest, WithoutAnyBusEverythingFailsAtOnceAndTheFailureIsReportedLater) {
    const QString nowhere = QStringLiteral("unix:path=/nonexistent/kelvane-test/no-bus");
    usePower(QDBusConnection::connectToBus(nowhere, QStringLiteral("no-system-bus")),
             QDBusConnection::connectToBus(nowhere, QStringLiteral("no-session-bus")));
    EXPECT_FALSE(power().allows(PowerAction::ShutDown));
    EXPECT_FALSE(power().allows(PowerAction::LogOff));
    EXPECT_FALSE(power().canSuspend());

    power().sendRequest({PowerAction::Reboot});
    power().sendRequest({PowerAction::LogOff});
    // Never from inside the call: the core may show a box from the handler.
    EXPECT_THAT(failures, IsEmpty());
    settle();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].request, "Reboot");
    EXPECT_THAT(failures[0].reason, HasSubstr("not available"));
    EXPECT_EQ(failures[1].request, "Logout");
    QDBusConnection::disconnectFromBus(QStringLiteral("no-system-bus"));
    QDBusConnection::disconnectFromBus(QStringLiteral("no-session-bus"));
}

// --- the desktops' session managers ----------------------------------------------------

struct DesktopCase {
    const char* name;
    const char* desktop;
    PowerRequest request;
    const char* object;
    const char* method;
    const char* args;
};

void PrintTo(const DesktopCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class SessionManagers : public LogindPowerTest,
                        public ::testing::WithParamInterface<DesktopCase> {};

// logind runs beside them, and is left alone.
TEST_P(SessionManagers, EndTheSessionThroughTheDesktopAlone) {
    ASSERT_TRUE(startLogind());
    ASSERT_TRUE(startSessionManager(QString::fromLatin1(GetParam().desktop)));
    EXPECT_TRUE(power().allows(GetParam().request.action));
    power().sendRequest(GetParam().request);
    settle();
    const auto recordedCalls = requests();
    ASSERT_EQ(recordedCalls.size(), 1u);
    EXPECT_EQ(recordedCalls[0].object, GetParam().object);
    EXPECT_EQ(recordedCalls[0].method, GetParam().method);
    EXPECT_EQ(recordedCalls[0].args, GetParam().args);
    EXPECT_THAT(failures, IsEmpty());
}

const char* const kGnome = "/org/gnome/SessionManager";
const char* const kXfce = "/org/xfce/SessionManager";

INSTANTIATE_TEST_SUITE_P(
    Desktops, SessionManagers,
    ::testing::Values(
        DesktopCase{"GnomeLogOff", "gnome", {PowerAction::LogOff}, kGnome, "Logout", "[1]"},
        // Plasma's ksmserver runs; org.kde.Shutdown is started on the first call.
        DesktopCase{"KdeLogOff", "kde", {PowerAction::LogOff}, "/Shutdown", "logout", "[]"},
        DesktopCase{
            "KdeShutDown", "kde", {PowerAction::ShutDown}, "/Shutdown", "logoutAndShutdown", "[]"},
        DesktopCase{
            "KdeReboot", "kde", {PowerAction::Reboot}, "/Shutdown", "logoutAndReboot", "[]"},
        // no dialog, saving allowed
        DesktopCase{"XfceLogOff", "xfce", {PowerAction::LogOff}, kXfce, "Logout", "[false,true]"},
        DesktopCase{"XfceShutDown", "xfce", {PowerAction::ShutDown}, kXfce, "Shutdown", "[true]"},
        DesktopCase{"XfceReboot", "xfce", {PowerAction::Reboot}, kXfce, "Restart", "[true]"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(LogindPowerTest, WithSeveralSessionManagersOnlyTheFirstEndsTheSession) {
    ASSERT_TRUE(startSessionManager(QStringLiteral("xfce")));
    ASSERT_TRUE(startSessionManager(QStringLiteral("kde")));
    ASSERT_TRUE(startSessionManager(QStringLiteral("gnome")));
    power().sendRequest({PowerAction::LogOff});
    settle();
    const auto recordedCalls = requests();
    ASSERT_EQ(recordedCalls.size(), 1u);
    EXPECT_EQ(recordedCalls[0].object, "/org/gnome/SessionManager");
}

struct GnomePowerCase {
    const char* name;
    PowerRequest request;
    const char* logindMethod;
};

void PrintTo(const GnomePowerCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class GnomePower : public LogindPowerTest, public ::testing::WithParamInterface<GnomePowerCase> {};

// GNOME's Shutdown() and Reboot() would ask the user again (and wait for ever without its
// shell): logind is asked, holding a delay lock, and the session ends when logind announces
// the shutdown; the lock goes with the program.
TEST_P(GnomePower, AsksLogindAndEndsTheSessionWhenTheShutdownIsAnnounced) {
    ASSERT_TRUE(startLogind());
    ASSERT_TRUE(startSessionManager(QStringLiteral("gnome")));
    power().sendRequest(GetParam().request);
    ASSERT_TRUE(QTest::qWaitFor([this] { return recorded("Logout"); }, kWaitMs));
    settle();
    const auto asked = requests();
    ASSERT_EQ(asked.size(), 3u) << requestMethods().size();
    EXPECT_EQ(asked[0].method, "Inhibit");
    EXPECT_THAT(asked[0].args, ::testing::StartsWith("[\"shutdown\",\"Kelvane\","));
    EXPECT_THAT(asked[0].args, ::testing::EndsWith(",\"delay\"]"));
    EXPECT_EQ(asked[1].method, GetParam().logindMethod);
    EXPECT_EQ(asked[1].args, "[true]");
    EXPECT_EQ(asked[2].object, "/org/gnome/SessionManager");
    EXPECT_EQ(asked[2].method, "Logout");
    EXPECT_EQ(asked[2].args, "[1]");
    EXPECT_FALSE(recorded("ShutdownProceeds")) << "the session's end was not waited for";
    EXPECT_THAT(failures, IsEmpty());
    stopPower();
    ASSERT_TRUE(QTest::qWaitFor([this] { return recorded("ShutdownProceeds"); }, kWaitMs));
}

INSTANTIATE_TEST_SUITE_P(
    Exits, GnomePower,
    ::testing::Values(GnomePowerCase{"ShutDown", {PowerAction::ShutDown}, "PowerOff"},
                      GnomePowerCase{"QuickShutDown", {PowerAction::ShutDown, false}, "PowerOff"},
                      GnomePowerCase{"Reboot", {PowerAction::Reboot}, "Reboot"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(LogindPowerTest, AGnomeShutDownThatLogindRefusesEndsNothing) {
    ASSERT_TRUE(startLogind({"--refuse", "PowerOff=org.freedesktop.DBus.Error.AccessDenied"}));
    ASSERT_TRUE(startSessionManager(QStringLiteral("gnome")));
    power().sendRequest({PowerAction::ShutDown});
    settle();
    // The fake sees the lock go when its end of the pipe hangs up, a moment later.
    EXPECT_TRUE(QTest::qWaitFor([this] { return recorded("InhibitReleased"); }, kWaitMs));
    EXPECT_THAT(requestMethods(), ElementsAre("Inhibit", "PowerOff", "InhibitReleased"));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].request, "PowerOff");
    EXPECT_THAT(failures[0].reason, HasSubstr("authorization was denied"));
}

TEST_F(LogindPowerTest, ProgramsThatObjectToTheEndOfAGnomeSessionAreNamedAndNothingEnds) {
    ASSERT_TRUE(startLogind());
    ASSERT_TRUE(startSessionManager(QStringLiteral("gnome"),
                                    {"--inhibitor", "org.gnome.Nautilus|Copying files|1",
                                     "--inhibitor", "org.gnome.Totem|Playing a film|8",
                                     "--inhibitor", "org.gnome.TextEditor||3"}));
    power().sendRequest({PowerAction::ShutDown});
    settle();
    power().sendRequest({PowerAction::LogOff});
    settle();
    EXPECT_THAT(requests(), IsEmpty());
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].request, "PowerOff");
    EXPECT_EQ(failures[0].reason, "programs of the session object to ending it: "
                                  "org.gnome.Nautilus (Copying files), org.gnome.TextEditor");
    EXPECT_EQ(failures[1].request, "Logout");
}

TEST_F(LogindPowerTest, AUsersCancelInTheDesktopsDialogIsNoFailure) {
    ASSERT_TRUE(startLogind());
    ASSERT_TRUE(startSessionManager(
        QStringLiteral("gnome"),
        {"--refuse", "org.gtk.GDBus.UnmappedGError.Quark._g_2dio_2derror_2dquark.Code19",
         "--refuse-message", "Operation was cancelled"}));
    power().sendRequest({PowerAction::LogOff});
    settle();
    EXPECT_THAT(requestMethods(), ElementsAre("Logout"));
    EXPECT_THAT(failures, IsEmpty());
}

// A session manager asks logind only once the session has ended, when nobody is left to be
// told of a refusal or to answer an authentication dialog.
struct ConsentCase {
    const char* name;
    QStringList logindOptions;
    const char* polkitAnswer; // nullptr: no polkit
    bool polkitAsked;
    bool handedOver;
    const char* reasonHas; // nullptr: no failure
};

void PrintTo(const ConsentCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class LogindsConsent : public LogindPowerTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(LogindsConsent, IsHadBeforeTheSessionManagerEndsTheSession) {
    const ConsentCase& c = GetParam();
    ASSERT_TRUE(startLogind(c.logindOptions));
    if (c.polkitAnswer != nullptr) {
        ASSERT_TRUE(startPolkit(QString::fromLatin1(c.polkitAnswer)));
    }
    ASSERT_TRUE(startSessionManager(QStringLiteral("xfce")));
    power().sendRequest({PowerAction::ShutDown});
    settle();
    EXPECT_EQ(recorded("Shutdown"), c.handedOver);
    EXPECT_FALSE(recorded("PowerOff"));
    EXPECT_EQ(recorded("CheckAuthorization"), c.polkitAsked);
    for (const Call& call : calls()) {
        if (call.method == "CheckAuthorization") {
            EXPECT_EQ(call.args, "[\"system-bus-name\",\"org.freedesktop.login1.power-off\",1]");
        }
    }
    if (c.reasonHas == nullptr) {
        EXPECT_THAT(failures, IsEmpty());
    } else {
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].request, "PowerOff");
        EXPECT_THAT(failures[0].reason, HasSubstr(c.reasonHas));
    }
}

const QStringList kChallenge{QStringLiteral("--can-power-off"), QStringLiteral("challenge")};

INSTANTIATE_TEST_SUITE_P(
    Answers, LogindsConsent,
    ::testing::Values(
        ConsentCase{"Yes", {}, nullptr, false, true, nullptr},
        ConsentCase{"No",
                    {QStringLiteral("--can-power-off"), QStringLiteral("no")},
                    "authorized",
                    false,
                    false,
                    "does not allow it (logind's CanPowerOff answers \"no\")"},
        ConsentCase{"ChallengedForAnInhibitor",
                    kChallenge + QStringList{"--inhibitor", "shutdown|backup|Nightly backup|block"},
                    "authorized", false, false, "inhibitor lock; held by backup (Nightly backup)"},
        ConsentCase{"ChallengeAuthorized", kChallenge, "authorized", true, true, nullptr},
        // The user closed the authentication dialog: the user's answer.
        ConsentCase{"ChallengeDismissed", kChallenge, "dismissed", true, false, nullptr},
        ConsentCase{"ChallengeDenied", kChallenge, "denied", true, false, "denied"},
        ConsentCase{"ChallengeWithoutPolkit", kChallenge, nullptr, false, false,
                    "polkit is not running to ask you for it"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The manager that was seen is asked at once; one that went away since gives way to the next.
TEST_F(LogindPowerTest, ASessionManagerThatWentAwayGivesWayToLogind) {
    ASSERT_TRUE(startLogind());
    ASSERT_TRUE(startSessionManager(QStringLiteral("xfce")));
    power(); // has seen Xfce
    m_sessionBus.stopServices();
    power().sendRequest({PowerAction::LogOff});
    settle();
    EXPECT_THAT(requestMethods(), ::testing::Contains("TerminateSession"));
    EXPECT_THAT(failures, IsEmpty());
}

TEST_F(LogindPowerTest, WithoutASessionManagerLogOffEndsOurOwnSessionThroughLogind) {
    ASSERT_TRUE(startLogind());
    EXPECT_TRUE(power().allows(PowerAction::LogOff));
    power().sendRequest({PowerAction::LogOff});
    settle();
    const auto recordedCalls = requests();
    ASSERT_EQ(recordedCalls.size(), 1u);
    EXPECT_EQ(recordedCalls[0].method, "TerminateSession");
    EXPECT_EQ(recordedCalls[0].args, "[\"self\"]");
    EXPECT_THAT(failures, IsEmpty());
}

TEST_F(LogindPowerTest, ALogindWithoutSelfIsAskedForTheSessionOfOurProcess) {
    ASSERT_TRUE(startLogind({"--no-self", "--session-id", "c7"}));
    power().sendRequest({PowerAction::LogOff});
    settle();
    const auto recordedCalls = requests();
    ASSERT_EQ(recordedCalls.size(), 3u);
    EXPECT_EQ(recordedCalls[0].method, "TerminateSession");
    EXPECT_EQ(recordedCalls[1].method, "GetSessionByPID");
    EXPECT_EQ(recordedCalls[1].args,
              "[" + std::to_string(QCoreApplication::applicationPid()) + "]");
    EXPECT_EQ(recordedCalls[2].object, "/org/freedesktop/login1/session/c7");
    EXPECT_EQ(recordedCalls[2].method, "Terminate");
    EXPECT_THAT(failures, IsEmpty());
}

// --- before the program ends -----------------------------------------------------------

TEST_F(LogindPowerTest, TheEndWaitsForTheAnswer) {
    ASSERT_TRUE(startLogind({"--delay", "1"}));
    bool ended = false;
    power().afterPendingRequests(30000, [&ended] { ended = true; });
    EXPECT_TRUE(ended) << "nothing was pending";

    ended = false;
    power().sendRequest({PowerAction::LogOff}); // TerminateSession, answered a second late
    power().afterPendingRequests(30000, [&ended] { ended = true; });
    EXPECT_FALSE(ended);
    ASSERT_TRUE(QTest::qWaitFor([&ended] { return ended; }, kWaitMs));
    EXPECT_FALSE(power().hasPendingCalls());
    EXPECT_THAT(requestMethods(), ElementsAre("TerminateSession"));
}

TEST_F(LogindPowerTest, TheEndWaitsNoLongerThanItsLimit) {
    ASSERT_TRUE(startLogind());
    power();
    m_systemBus.pause();
    bool ended = false;
    power().sendRequest({PowerAction::LogOff});
    power().afterPendingRequests(200, [&ended] { ended = true; });
    ASSERT_TRUE(QTest::qWaitFor([&ended] { return ended; }, kWaitMs));
    EXPECT_TRUE(power().hasPendingCalls());
    m_systemBus.resume();
}

// The user reads why the log off failed before the program ends, however long that takes.
TEST_F(LogindPowerTest, TheEndWaitsForTheFailureBoxToClose) {
    ASSERT_TRUE(startLogind());
    ASSERT_TRUE(startSessionManager(QStringLiteral("kde"), {"--refuse", "org.kde.Shutdown.Error"}));
    bool ended = false;
    bool endedWhileShowing = false;
    power().setFailureHandler([&](const std::string&, const std::string&) {
        QTest::qWait(400); // the box stays open past the limit
        endedWhileShowing = ended;
    });
    power().sendRequest({PowerAction::LogOff});
    power().afterPendingRequests(100, [&ended] { ended = true; });
    ASSERT_TRUE(QTest::qWaitFor([&ended] { return ended; }, kWaitMs));
    EXPECT_FALSE(endedWhileShowing);
}

// --- stand by --------------------------------------------------------------------------

TEST_F(LogindPowerTest, AStandByAsksLogindToSuspend) {
    ASSERT_TRUE(startLogind());
    EXPECT_TRUE(power().canSuspend());
    EXPECT_FALSE(power().request({PowerAction::StandBy}));
    EXPECT_FALSE(power().request({PowerAction::StandBy}));
    settle();
    const auto recordedCalls = requests();
    ASSERT_EQ(recordedCalls.size(), 2u);
    EXPECT_EQ(recordedCalls[0].method, "Suspend");
    EXPECT_EQ(recordedCalls[0].args, "[true]");
    EXPECT_EQ(recordedCalls[1].method, "Suspend");
    EXPECT_THAT(failures, IsEmpty());
}

// --- hibernate and lock ----------------------------------------------------------------

struct HibernateCase {
    const char* canHibernate; // logind's answer, or nullptr: logind does not run
    const char* refusalHas;   // nullptr: the countdown may start and Hibernate(true) is asked
};

void PrintTo(const HibernateCase& testCase, std::ostream* out) {
    *out << (testCase.canHibernate ? testCase.canHibernate : "no logind");
}

class Hibernate : public LogindPowerTest, public ::testing::WithParamInterface<HibernateCase> {};

// What logind says stands against a hibernate is said before the countdown runs.
TEST_P(Hibernate, IsRefusedInPlainWordsWhereLogindCannotAndAskedWhereItCan) {
    const HibernateCase& c = GetParam();
    if (c.canHibernate != nullptr) {
        ASSERT_TRUE(
            startLogind({QStringLiteral("--can-hibernate"), QString::fromLatin1(c.canHibernate)}));
    }
    const auto before = power().refusalOf(PowerAction::Hibernate);
    const auto refusal = power().request({PowerAction::Hibernate});
    settle();
    if (c.refusalHas == nullptr) {
        EXPECT_FALSE(before);
        EXPECT_FALSE(refusal);
        EXPECT_THAT(requestMethods(), ElementsAre("Hibernate"));
        EXPECT_EQ(requests()[0].args, "[true]");
    } else {
        ASSERT_TRUE(before);
        EXPECT_THAT(before->message, StartsWith(kCannotHibernateMessage));
        EXPECT_THAT(before->message, HasSubstr(c.refusalHas));
        ASSERT_TRUE(refusal);
        EXPECT_THAT(requestMethods(), IsEmpty());
    }
    EXPECT_FALSE(power().refusalOf(PowerAction::ShutDown));
    EXPECT_FALSE(power().refusalOf(PowerAction::Lock));
    EXPECT_THAT(failures, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Answers, Hibernate,
                         ::testing::Values(HibernateCase{"yes", nullptr},
                                           HibernateCase{"challenge", nullptr},
                                           HibernateCase{"no", "not allowed"},
                                           HibernateCase{"na", "nowhere to keep the memory"},
                                           HibernateCase{nullptr, "logind is not running"}));

TEST_F(LogindPowerTest, ALockAsksLogindToLockOurOwnSession) {
    ASSERT_TRUE(startLogind());
    ASSERT_TRUE(startSessionManager(QStringLiteral("screensaver")));
    EXPECT_FALSE(power().request({PowerAction::Lock}));
    settle();
    EXPECT_THAT(requestMethods(), ElementsAre("LockSession"));
    EXPECT_EQ(requests()[0].args, "[\"\"]");
    EXPECT_THAT(failures, IsEmpty());
}

// Outside a logind session (a container, a session logind does not know) the desktop's
// screen locker is asked; where neither can, the user is told why, both reasons named.
TEST_F(LogindPowerTest, ALockWithoutALogindSessionGoesToTheDesktopsScreenSaver) {
    ASSERT_TRUE(startLogind({QStringLiteral("--no-session")}));
    ASSERT_TRUE(startSessionManager(QStringLiteral("screensaver")));
    EXPECT_FALSE(power().request({PowerAction::Lock}));
    settle();
    EXPECT_THAT(requestMethods(), ElementsAre("LockSession", "Lock"));
    EXPECT_THAT(failures, IsEmpty());
}

TEST_F(LogindPowerTest, ALockNobodyCanDoIsReportedWithBothReasons) {
    ASSERT_TRUE(startLogind({QStringLiteral("--no-session")}));
    EXPECT_FALSE(power().request({PowerAction::Lock}));
    settle();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].request, "Lock");
    EXPECT_THAT(failures[0].reason, HasSubstr("any known session"));
    EXPECT_THAT(failures[0].reason, HasSubstr("screen saver"));
}

// --- refusals --------------------------------------------------------------------------

enum class Ask { PowerOff, Reboot, LogOff, Suspend };

struct RefusalCase {
    const char* name;
    Ask ask;
    QStringList logindOptions;
    const char* desktop; // a session manager to start, or nullptr
    QStringList desktopOptions;
    const char* request;
    std::vector<const char*> reasonHas;
};

void PrintTo(const RefusalCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class Refusals : public LogindPowerTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, ReachTheFailureHandlerWithAReadableReason) {
    const RefusalCase& c = GetParam();
    ASSERT_TRUE(startLogind(c.logindOptions));
    if (c.desktop != nullptr) {
        ASSERT_TRUE(startSessionManager(QString::fromLatin1(c.desktop), c.desktopOptions));
    }
    switch (c.ask) {
    case Ask::PowerOff:
        power().sendRequest({PowerAction::ShutDown});
        break;
    case Ask::Reboot:
        power().sendRequest({PowerAction::Reboot});
        break;
    case Ask::LogOff:
        power().sendRequest({PowerAction::LogOff});
        break;
    case Ask::Suspend:
        // Handed to logind: the refusal comes later.
        EXPECT_FALSE(power().request({PowerAction::StandBy}));
        break;
    }
    settle();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].request, c.request);
    for (const char* part : c.reasonHas)
        EXPECT_THAT(failures[0].reason, HasSubstr(part));
    // A graceful log off that the session manager refused is not forced through logind.
    if (c.desktop != nullptr) {
        EXPECT_THAT(requestMethods(), Not(::testing::Contains("TerminateSession")));
        EXPECT_THAT(requestMethods(), Not(::testing::Contains("PowerOff")));
        EXPECT_THAT(requestMethods(), Not(::testing::Contains("Reboot")));
    }
}

const QString kRefuse = QStringLiteral("--refuse");
const QString kMessage = QStringLiteral("--refuse-message");

INSTANTIATE_TEST_SUITE_P(
    Errors, Refusals,
    ::testing::Values(
        RefusalCase{"PowerOffBlockedByInhibitor",
                    Ask::PowerOff,
                    {kRefuse, "PowerOff=org.freedesktop.login1.BlockedByInhibitorLock", kMessage,
                     "Operation inhibited by \"backup\" (PID 42 \"backup\", user root), reason "
                     "is \"Nightly backup\"."},
                    nullptr,
                    {},
                    "PowerOff",
                    {"blocking it with an inhibitor lock", "Operation inhibited by \"backup\"",
                     "org.freedesktop.login1.BlockedByInhibitorLock"}},
        RefusalCase{"RebootWithoutAuthenticationAgent",
                    Ask::Reboot,
                    {kRefuse, "Reboot=org.freedesktop.DBus.Error.InteractiveAuthorizationRequired",
                     kMessage, "Interactive authentication required."},
                    nullptr,
                    {},
                    "Reboot",
                    {"no authentication agent", "Interactive authentication required."}},
        RefusalCase{"SuspendDenied",
                    Ask::Suspend,
                    {kRefuse, "Suspend=org.freedesktop.DBus.Error.AccessDenied"},
                    nullptr,
                    {},
                    "Suspend",
                    {"authorization was denied", "AccessDenied"}},
        RefusalCase{"SuspendBlockedByInhibitor",
                    Ask::Suspend,
                    {kRefuse, "Suspend=org.freedesktop.login1.BlockedByInhibitorLock"},
                    nullptr,
                    {},
                    "Suspend",
                    {"inhibitor lock"}},
        RefusalCase{"LogOffRefusedBySessionManager",
                    Ask::LogOff,
                    {},
                    "gnome",
                    {kRefuse, "org.gnome.SessionManager.NotInRunning", kMessage,
                     "Logout interface is only available during the Running phase"},
                    "Logout",
                    {"org.gnome.SessionManager.NotInRunning", "only available during"}},
        RefusalCase{"RebootObjectedToInTheSession",
                    Ask::Reboot,
                    {},
                    "xfce",
                    {kRefuse, "org.xfce.SessionManager.Error.Failed", kMessage,
                     "Session manager must be in idle state when requesting a shutdown"},
                    "Reboot",
                    {"the request was refused", "must be in idle state"}},
        RefusalCase{"TerminateSessionOutsideASession",
                    Ask::LogOff,
                    {kRefuse, "TerminateSession=org.freedesktop.login1.NoSessionForPID", kMessage,
                     "Caller does not belong to any known session"},
                    nullptr,
                    {},
                    "Logout",
                    {"does not run inside a login session"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(LogindPowerTest, BlockingInhibitorsAreNamedWhenLogindsMessageDoesNot) {
    ASSERT_TRUE(startLogind(
        {kRefuse, "PowerOff=org.freedesktop.login1.BlockedByInhibitorLock", kMessage,
         "Operation inhibited by \"backup\"", "--inhibitor", "shutdown|backup|Nightly backup|block",
         "--inhibitor", "sleep:shutdown|updater|Installing updates|block", "--inhibitor",
         "shutdown|player|Saving state|delay", "--inhibitor", "sleep|indexer|Indexing|block"}));
    power().sendRequest({PowerAction::ShutDown});
    settle();
    ASSERT_EQ(failures.size(), 1u);
    const std::string& reason = failures[0].reason;
    EXPECT_THAT(reason, HasSubstr("updater (Installing updates)"));
    EXPECT_THAT(reason, Not(HasSubstr("backup (Nightly backup)"))); // logind named it already
    EXPECT_THAT(reason, Not(HasSubstr("player")));                  // delays, does not block
    EXPECT_THAT(reason, Not(HasSubstr("indexer")));                 // holds back sleep only
}

// --- the caller stays live -------------------------------------------------------------

TEST_F(LogindPowerTest, ASlowAnswerLeavesTheEventLoopRunning) {
    // logind answers a second late, as while polkit asks for a password.
    ASSERT_TRUE(startLogind({"--delay", "1"}));
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start();

    power().sendRequest({PowerAction::ShutDown});
    EXPECT_TRUE(power().hasPendingCalls()); // returned without the answer
    ASSERT_TRUE(QTest::qWaitFor([this] { return recorded("PowerOff"); }, kWaitMs));
    ASSERT_TRUE(power().hasPendingCalls()) << "the fake answered early";
    const int ticksWhileAsking = ticks;
    settle();
    EXPECT_GE(ticks - ticksWhileAsking, 10);
    EXPECT_THAT(requestMethods(), ElementsAre("PowerOff"));
    EXPECT_THAT(failures, IsEmpty());
}

// --- through the power actions and the countdown ---------------------------------------

TEST_F(LogindPowerTest, ACountdownShutDownEndsInExactlyOnePowerOff) {
    ASSERT_TRUE(startLogind());
    FakeMessageBox messages;
    FakeSoundPort sound;
    FakeKeepAwake keepAwake;
    AlertSettings alerts;
    FakeTimerPort timers;
    PowerActions actions(power(), messages);
    Scheduler scheduler(actions, sound, keepAwake, alerts, timers);
    scheduler.checkAction(PowerAction::ShutDown);
    scheduler.loadHours(0); // no time left
    scheduler.loadMinutes(0);
    scheduler.startCountdown(StartFrom::Button);
    timers.timer().fire(); // the tick after 00 : 00 : 00
    settle();
    const auto recordedCalls = requests();
    ASSERT_EQ(recordedCalls.size(), 1u);
    EXPECT_EQ(recordedCalls[0].method, "PowerOff");
    EXPECT_EQ(recordedCalls[0].args, "[true]");
    EXPECT_THAT(messages.shown, IsEmpty());
    EXPECT_FALSE(scheduler.isTicking());
}

} // namespace
} // namespace kelvane::testing
