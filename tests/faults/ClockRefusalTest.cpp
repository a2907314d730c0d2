#include "CountingSocket.h"
#include "FakeMessageBox.h"
#include "LoopbackNamespace.h"
#include "PrivateBus.h"
#include "QtTimerPort.h"
#include "SystemTimePage.h"
#include "TimePeers.h"
#include "TimeSync.h"
#include "TimeSyncFakes.h"
#include "TimedatedClock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// "Next time syncronize local clock" against chrony on 127.0.0.1:123 while systemd-timedated
// is gone from the system bus, or there and refusing: the page says why the clock was not
// set, the box stays ticked for the next try, and each answer of the server is tried once:
// no second request and no second SetTime follow a refusal. The real clock adapter talks to a
// private bus; it is told the program may not set the clock itself, so nothing ever does.

namespace kelvane::testing {
namespace {

struct Refusal {
    const char* name;
    QStringList timedated; // the fake's options; empty: no timedated at all
    const char* status;    // what the status line starts with
    int setTimePerAnswer;
};
void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.name;
}

class ClockRefusalTest : public ::testing::TestWithParam<Refusal> {
protected:
    void SetUp() override {
        KELVANE_REQUIRE_LOOPBACK_NAMESPACE();
        ASSERT_TRUE(setHosts(QStringLiteral("127.0.0.1 localhost\n127.0.0.1 time.nist.gov\n")));
        ASSERT_TRUE(m_bus.isRunning()) << m_bus.error().toStdString();
    }
    void TearDown() override {
        m_page.reset();
        m_sync.reset();
        m_clock.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("clock-refusal"));
    }

    SystemTimePage& page() {
        if (!GetParam().timedated.isEmpty()) {
            const QStringList args =
                QStringList{fakeServiceDir() + QStringLiteral("/fake_timedated.py"),
                            QStringLiteral("--record"), records()} +
                GetParam().timedated;
            EXPECT_TRUE(m_bus.startService(systemPython(), args,
                                           QStringLiteral("org.freedesktop.timedate1")))
                << m_bus.error().toStdString();
        }
        m_clock = std::make_unique<TimedatedClock>(
            m_bus.connect(QStringLiteral("clock-refusal")), [] { return false; },
            [this](std::int64_t) {
                ++m_selfSteps;
                return 0;
            });
        m_sync = std::make_unique<TimeSync>(m_socket, *m_clock, m_detector, m_messages, m_timers);
        m_page = std::make_unique<SystemTimePage>(*m_sync);
        m_sync->syncPageEntered();
        return *m_page;
    }
    QString status() const {
        return m_page->findChild<QLabel*>(QStringLiteral("stStatus"))->text();
    }
    bool ticked() const {
        return m_page->findChild<QCheckBox*>(QStringLiteral("cbSync"))->isChecked();
    }
    int setTimeCalls() const {
        QFile file(records());
        int calls = 0;
        if (file.open(QIODevice::ReadOnly))
            while (!file.atEnd())
                calls += file.readLine().contains("\"SetTime\"") ? 1 : 0;
        return calls;
    }
    QString records() const { return m_records.filePath(QStringLiteral("timedated.jsonl")); }
    // Waits for the refusal on the status line (the next tick replaces it).
    bool refusalShown() {
        const QString expected = QString::fromLatin1(GetParam().status);
        return waitInEventLoop([&] { return status().startsWith(expected); });
    }

    CountingSocket m_socket;
    int m_selfSteps = 0;

private:
    PrivateBus m_bus;
    QTemporaryDir m_records;
    QtTimerPort m_timers;
    FakeOnline m_detector;
    FakeMessageBox m_messages;
    std::unique_ptr<TimedatedClock> m_clock;
    std::unique_ptr<TimeSync> m_sync;
    std::unique_ptr<SystemTimePage> m_page;
};

TEST_P(ClockRefusalTest, SaysWhyKeepsTheBoxTickedAndTriesOnceAnAnswer) {
    ChronyPeer chrony(QStringLiteral("+1.5s"));
    if (!chrony.problem().isEmpty())
        GTEST_SKIP() << chrony.problem().toStdString();
    SystemTimePage& syncPage = page();
    syncPage.findChild<QCheckBox*>(QStringLiteral("cbSync"))->setChecked(true);
    syncPage.findChild<QComboBox*>(QStringLiteral("cbServers"))->setCurrentIndex(kNistEntry);
    ASSERT_TRUE(refusalShown()) << status().toStdString();
    std::printf("%s: %s\n", GetParam().name, qPrintable(status()));
    EXPECT_TRUE(ticked());

    // Two ticks on: the countdown to the next request, and nothing else.
    waitInEventLoop([] { return false; }, 2500);
    EXPECT_TRUE(status().endsWith(QStringLiteral(" secs. to next request...")))
        << status().toStdString();
    EXPECT_EQ(m_socket.sent, 1) << "a request after the refusal";
    EXPECT_EQ(setTimeCalls(), GetParam().setTimePerAnswer);
    EXPECT_TRUE(ticked());

    // The next scheduled request: its answer is tried once more, and only once.
    syncPage.timeSync().requestTime();
    ASSERT_TRUE(refusalShown()) << status().toStdString();
    waitInEventLoop([] { return false; }, 1500);
    EXPECT_EQ(m_socket.sent, 2);
    EXPECT_EQ(setTimeCalls(), 2 * GetParam().setTimePerAnswer);
    EXPECT_TRUE(ticked());
    EXPECT_EQ(m_selfSteps, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Timedated, ClockRefusalTest,
    ::testing::Values(Refusal{"Gone", {}, "clock not set: systemd-timedated unavailable (", 0},
                      Refusal{"Refusing",
                              {QStringLiteral("--refuse"),
                               QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                               QStringLiteral("--refuse-message"),
                               QStringLiteral("Permission denied")},
                              "clock not set: Permission denied",
                              1}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace kelvane::testing
