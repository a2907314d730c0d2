#include "DesktopKeepAwake.h"

#include "AlertSettings.h"
#include "FakeMessageBox.h"
#include "FakeSoundPort.h"
#include "FakeTimerPort.h"
#include "LogindPower.h"
#include "PowerActions.h"
#include "PrivateBus.h"
#include "Scheduler.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gmock/gmock.h>
#include <memory>
#include <string>
#include <vector>

// The keep-awake lock against a private dbus-daemon with a fake portal and a fake logind
// (tests/support/dbus). Nothing here can reach the machine's own desktop or logind.

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
using Holder = DesktopKeepAwake::Holder;

constexpr int kWaitMs = 10000;
const std::string kReason = "A countdown to a power action is running";

class KeepAwake : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_system.isRunning()) << m_system.error().toStdString();
        ASSERT_TRUE(m_session.isRunning()) << m_session.error().toStdString();
        ASSERT_TRUE(m_records.isValid());
    }

    void TearDown() override {
        m_power.reset();
        m_lock.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("awake-system"));
        QDBusConnection::disconnectFromBus(QStringLiteral("awake-session"));
    }

    bool startLogind() {
        return m_system.startService(
            systemPython(),
            {fakeServiceDir() + QStringLiteral("/fake_logind.py"), "--record", record()},
            QStringLiteral("org.freedesktop.login1"));
    }

    bool startPortal(const QStringList& options = {}) {
        return m_session.startService(
            systemPython(),
            QStringList{fakeServiceDir() + QStringLiteral("/fake_portal.py"), "--record",
                        record()} +
                options,
            QStringLiteral("org.freedesktop.portal.Desktop"));
    }

    // The adapter under test, made after the fakes the test wants are up, once it knows
    // whether the portal runs.
    DesktopKeepAwake& lock() {
        if (!m_lock) {
            m_lock = std::make_unique<DesktopKeepAwake>(
                m_system.connect(QStringLiteral("awake-system")),
                m_session.connect(QStringLiteral("awake-session")));
            settle();
        }
        return *m_lock;
    }

    void settle() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !m_lock->isBusy(); }, kWaitMs));
    }

    QString record() const { return m_records.filePath(QStringLiteral("calls.jsonl")); }

    // Each call as "Method args", args as compact JSON.
    QStringList calls() const {
        QStringList lines;
        QFile file(record());
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        while (!file.atEnd()) {
            const QJsonObject call = QJsonDocument::fromJson(file.readLine()).object();
            const QString method = call.value(QStringLiteral("method")).toString();
            if (method.startsWith(QLatin1String("Can")))
                continue; // the power adapter's own questions
            lines << method + QLatin1Char(' ') +
                         QString::fromUtf8(
                             QJsonDocument(call.value(QStringLiteral("args")).toArray())
                                 .toJson(QJsonDocument::Compact));
        }
        return lines;
    }

    std::vector<std::string> methods() const {
        std::vector<std::string> names;
        for (const QString& call : calls())
            names.push_back(call.section(QLatin1Char(' '), 0, 0).toStdString());
        return names;
    }

    bool recorded(const std::string& method) const {
        const auto names = methods();
        return std::find(names.begin(), names.end(), method) != names.end();
    }

    PrivateBus m_system;
    PrivateBus m_session;
    QTemporaryDir m_records;
    std::unique_ptr<DesktopKeepAwake> m_lock;
    std::unique_ptr<LogindPower> m_power;
};

TEST_F(KeepAwake, ThePortalHoldsSuspendAndIdleUntilTheRequestIsClosed) {
    ASSERT_TRUE(startLogind());
    ASSERT_TRUE(startPortal({"--close-delay", "0.5"}));
    lock().keepAwake(kReason);
    lock().keepAwake(kReason); // held already
    settle();
    EXPECT_EQ(lock().holder(), Holder::Portal);

    bool released = false;
    lock().allowSleep([&released] { released = true; });
    EXPECT_FALSE(released) << "before the portal closed the request";
    ASSERT_TRUE(QTest::qWaitFor([&released] { return released; }, kWaitMs));
    EXPECT_EQ(lock().holder(), Holder::None);
    const QStringList recorded = calls();
    ASSERT_EQ(recorded.size(), 3);
    EXPECT_THAT(
        recorded[0].toStdString(),
        ::testing::MatchesRegex(R"(Inhibit \["",12,\{"handle_token":"kelvane1",)"
                                R"("reason":"A countdown to a power action is running"\}\])"));
    EXPECT_EQ(recorded[1], QStringLiteral("Close []"));
    EXPECT_EQ(recorded[2], QStringLiteral("Released []"));
}

struct FallbackCase {
    const char* name;
    bool portal; // a portal runs, without an Inhibit backend
};

void PrintTo(const FallbackCase& c, std::ostream* os) {
    *os << c.name;
}

class LogindFallback : public KeepAwake, public ::testing::WithParamInterface<FallbackCase> {};

// An idle lock only: it never blocks a suspend that somebody asks for.
TEST_P(LogindFallback, TakesAnIdleLockAndClosesItsDescriptor) {
    ASSERT_TRUE(startLogind());
    if (GetParam().portal) {
        ASSERT_TRUE(startPortal({"--refuse", "org.freedesktop.DBus.Error.UnknownMethod"}));
    }
    lock().keepAwake(kReason);
    settle();
    EXPECT_EQ(lock().holder(), Holder::Logind);
    bool released = false;
    lock().allowSleep([&released] { released = true; });
    EXPECT_TRUE(released) << "closing the descriptor takes no answer";
    ASSERT_TRUE(QTest::qWaitFor([this] { return recorded("InhibitReleased"); }, kWaitMs));
    EXPECT_THAT(
        calls().filter(QStringLiteral("Inhibit [\"idle")).join('|').toStdString(),
        ::testing::StartsWith(
            R"(Inhibit ["idle","Kelvane PRO","A countdown to a power action is running","block"])"));
    EXPECT_EQ(methods().back(), "InhibitReleased");
}

INSTANTIATE_TEST_SUITE_P(Desktops, LogindFallback,
                         ::testing::Values(FallbackCase{"NoPortal", false},
                                           FallbackCase{"PortalWithoutInhibit", true}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(KeepAwake, WithNeitherThereIsNoLockAndNothingWaits) {
    lock().keepAwake(kReason);
    settle();
    EXPECT_EQ(lock().holder(), Holder::None);
    bool released = false;
    lock().allowSleep([&released] { released = true; });
    EXPECT_TRUE(released);
}

// A countdown paused a moment after its start: the lock that arrives is let go of at once.
TEST_F(KeepAwake, ALockLetGoOfBeforeItArrivedIsLetGoOfWhenItDoes) {
    ASSERT_TRUE(startPortal());
    lock().keepAwake(kReason);
    bool released = false;
    lock().allowSleep([&released] { released = true; });
    settle();
    EXPECT_TRUE(released);
    EXPECT_EQ(lock().holder(), Holder::None);
    EXPECT_THAT(methods(), ElementsAre("Inhibit", "Close", "Released"));
}

TEST_F(KeepAwake, AReleaseThePortalDoesNotAnswerEndsAfterItsWait) {
    ASSERT_TRUE(startPortal());
    lock().keepAwake(kReason);
    settle();
    m_session.pause();
    bool released = false;
    lock().allowSleep([&released] { released = true; });
    ASSERT_TRUE(QTest::qWaitFor([&released] { return released; }, kWaitMs));
    m_session.resume();
}

// The program's own stand-by, from the countdown through the real power adapter: the portal
// has closed the request before logind is asked to suspend.
TEST_F(KeepAwake, TheCountdownsStandByComesAfterTheLockIsGone) {
    ASSERT_TRUE(startLogind());
    ASSERT_TRUE(startPortal({"--close-delay", "0.3"}));
    m_power = std::make_unique<LogindPower>(m_system.connect(QStringLiteral("awake-system")),
                                            m_session.connect(QStringLiteral("awake-session")));
    FakeMessageBox messages;
    FakeSoundPort sound;
    AlertSettings alerts;
    FakeTimerPort timers;
    PowerActions actions(*m_power, messages);
    Scheduler scheduler(actions, sound, lock(), alerts, timers);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_power->isSettling(); }, kWaitMs));
    scheduler.checkAction(PowerAction::StandBy);
    scheduler.loadHours(0); // no time left
    scheduler.loadMinutes(0);
    scheduler.startCountdown(StartFrom::Button);
    settle();
    ASSERT_EQ(lock().holder(), Holder::Portal);
    timers.timer().fire(); // the tick after 00 : 00 : 00
    ASSERT_TRUE(QTest::qWaitFor([this] { return recorded("Suspend"); }, kWaitMs));
    EXPECT_THAT(methods(), ElementsAre("Inhibit", "Close", "Released", "Suspend"));
}

} // namespace
} // namespace kelvane::testing
