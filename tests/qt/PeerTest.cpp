#include "FakeMessageBox.h"
#include "LinuxHostLookup.h"
#include "LoopbackNamespace.h"
#include "OnlineDetector.h"
#include "PrivateBus.h"
#include "QtTimerPort.h"
#include "SntpSocket.h"
#include "SystemTimePage.h"
#include "ThreadRunner.h"
#include "TimePeers.h"
#include "TimeSync.h"
#include "TimedatedClock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSysInfo>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// The whole synchroniser against real time servers on 127.0.0.1:123: the System time page
// with its real socket, schedule and internet detector, the Linux clock adapter talking to
// a fake timedated on a private bus (clock_settime faked), and chrony or ntpsec as the
// server, in a loopback-only namespace where a server name of the list points at 127.0.0.1.

namespace kelvane::testing {
namespace {

constexpr int kWaitMs = 8000;
constexpr int kNist = kNistEntry;

bool waitUntil(const std::function<bool()>& done, int timeoutMs = kWaitMs) {
    return waitInEventLoop(done, timeoutMs);
}

class PeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        KELVANE_REQUIRE_LOOPBACK_NAMESPACE();
        ASSERT_TRUE(setHosts(QStringLiteral("127.0.0.1 localhost\n127.0.0.1 time.nist.gov\n"
                                            "192.0.2.10 %1\n")
                                 .arg(QSysInfo::machineHostName())));
        ASSERT_TRUE(m_bus.isRunning()) << m_bus.error().toStdString();
        ASSERT_TRUE(m_records.isValid());
    }
    void TearDown() override {
        m_page.reset();
        m_sync.reset();
        m_clock.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("peer-test"));
    }

    // The page, with a fake timedated started with `timedatedOptions`.
    SystemTimePage& page(const QStringList& timedatedOptions = {}) {
        if (m_page)
            return *m_page;
        const QStringList args =
            QStringList{fakeServiceDir() + QStringLiteral("/fake_timedated.py"),
                        QStringLiteral("--record"), recordFile()} +
            timedatedOptions;
        EXPECT_TRUE(
            m_bus.startService(systemPython(), args, QStringLiteral("org.freedesktop.timedate1")))
            << m_bus.error().toStdString();
        m_clock = std::make_unique<TimedatedClock>(
            m_bus.connect(QStringLiteral("peer-test")), [] { return true; },
            [this](std::int64_t usec) {
                m_realtimeCalls.push_back(usec);
                return 0;
            });
        m_sync = std::make_unique<TimeSync>(m_socket, *m_clock, m_detector, m_messages, m_timers);
        m_page = std::make_unique<SystemTimePage>(*m_sync);
        m_sync->syncPageEntered();
        return *m_page;
    }

    // Picks the server once the detector has found the machine online.
    void chooseServer(int entry = kNist, const std::function<void()>& justBefore = {}) {
        ASSERT_TRUE(waitUntil([this] { return m_detector.isOnline(); }));
        if (justBefore)
            justBefore();
        page().findChild<QComboBox*>(QStringLiteral("cbServers"))->setCurrentIndex(entry);
    }
    QString text(const char* name) {
        if (auto* edit = page().findChild<QLineEdit*>(QString::fromLatin1(name)))
            return edit->text();
        return page().findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    bool waitForStatus(const QString& status) {
        return waitUntil([&] { return text("stStatus") == status; });
    }
    QCheckBox* syncBox() { return page().findChild<QCheckBox*>(QStringLiteral("cbSync")); }

    QString recordFile() const { return m_records.filePath(QStringLiteral("timedated.jsonl")); }
    std::vector<QJsonObject> setTimeCalls() const {
        std::vector<QJsonObject> calls;
        QFile file(recordFile());
        if (file.open(QIODevice::ReadOnly))
            while (!file.atEnd())
                calls.push_back(QJsonDocument::fromJson(file.readLine()).object());
        return calls;
    }

    std::vector<std::int64_t> m_realtimeCalls;

private:
    PrivateBus m_bus;
    QTemporaryDir m_records;
    LinuxHostLookup m_hosts;
    QtTimerPort m_timers;
    ThreadRunner m_lookups;
    OnlineDetector m_detector{m_hosts, nullptr, m_timers, m_lookups};
    FakeMessageBox m_messages;
    SntpSocket m_socket;
    std::unique_ptr<TimedatedClock> m_clock;
    std::unique_ptr<TimeSync> m_sync;
    std::unique_ptr<SystemTimePage> m_page;
};

#define SKIP_WITHOUT(peer)                                                                         \
    if (!(peer).problem().isEmpty())                                                               \
    GTEST_SKIP() << (peer).problem().toStdString()

struct Shift {
    const char* name;
    const char* fakeTime;
    double seconds;
};
void PrintTo(const Shift& c, std::ostream* os) {
    *os << c.name;
}

class ChronyShiftTest : public PeerTest, public ::testing::WithParamInterface<Shift> {};

TEST_P(ChronyShiftTest, ThePageShowsTheServersShift) {
    ChronyPeer chrony(QString::fromLatin1(GetParam().fakeTime));
    SKIP_WITHOUT(chrony);
    page();
    chooseServer();
    ASSERT_TRUE(waitUntil([this] { return !text("edtError").isEmpty(); }))
        << text("stStatus").toStdString();

    // Local clock minus server clock: off by no more than half the round trip, plus the
    // millisecond of the local stamps and of the display (bench/timesync-accuracy measures how
    // close it gets).
    const QString error = text("edtError");
    EXPECT_EQ(error.size() >= 8, true) << error.toStdString();
    bool isNumber = false;
    const int rttMs = text("edtRTT").toInt(&isNumber);
    ASSERT_TRUE(isNumber && rttMs >= 0 && rttMs < 1000) << text("edtRTT").toStdString();
    EXPECT_NEAR(error.trimmed().toDouble(), -GetParam().seconds, rttMs / 2000.0 + 0.0025)
        << error.toStdString() << ", round trip " << rttMs << " ms";

    // The server clock runs on; the schedule counts down.
    ASSERT_TRUE(waitForStatus(QStringLiteral("28 secs. to next request...")));
    const QDateTime shown = QLocale().toDateTime(text("edtServerTime"), [] {
        return QLocale().dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') +
               SystemTimePage::longTimeFormat(QLocale());
    }());
    if (shown.isValid()) {
        const double ahead = QDateTime::currentDateTime().msecsTo(shown) / 1000.0;
        EXPECT_NEAR(ahead, GetParam().seconds, 2.0);
    }
    EXPECT_TRUE(setTimeCalls().empty());
}

INSTANTIATE_TEST_SUITE_P(Shifts, ChronyShiftTest,
                         ::testing::Values(Shift{"Ahead1500ms", "+1.5s", 1.5},
                                           Shift{"Behind2s", "-2s", -2.0},
                                           Shift{"AheadOneDay", "+1d", 86400.0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PeerTest, SyncSetsTheClockThroughTimedatedAndAsksAgain) {
    ChronyPeer chrony(QStringLiteral("+1.5s"));
    SKIP_WITHOUT(chrony);
    page();
    syncBox()->setChecked(true);
    chooseServer();
    ASSERT_TRUE(waitUntil([this] { return !syncBox()->isChecked(); }))
        << text("stStatus").toStdString();

    // Stepped forward by the measured offset.
    const auto calls = setTimeCalls();
    ASSERT_EQ(calls.size(), 1u);
    const QJsonArray args = calls[0][QStringLiteral("args")].toArray();
    EXPECT_NEAR(static_cast<double>(args[0].toInteger()) / 1e6, 1.5, 0.05);
    EXPECT_TRUE(args[1].toBool()) << "relative";
    EXPECT_TRUE(args[2].toBool()) << "interactive";
    EXPECT_TRUE(m_realtimeCalls.empty()) << "timedated answered";
    // The follow-up request was answered too: the page shows a fresh exchange.
    ASSERT_TRUE(waitUntil([this] {
        return text("stStatus") == "time received." || text("stStatus").endsWith("next request...");
    }));
}

// The night summer time ends in Berlin, 2026-10-25: 02:00 to 03:00 local comes twice, from
// 00:00 to 01:00 UTC (CEST) and from 01:00 to 02:00 UTC (CET). Each case runs this test
// program again with its clock moved there by libfaketime (timers untouched) under
// TZ=Europe/Berlin, and chrony moved there too, 1.5 s ahead. In either pass of the hour the
// clock must be stepped by +1.5 s.
struct Night {
    const char* name;
    const char* utc;
    // The local hour of the page's server clock after the reply, or -1: across the change
    // the display adds the offset to the local time as it stands.
    int localHour;
};
void PrintTo(const Night& c, std::ostream* os) {
    *os << c.name;
}

const char* const kFakeTime = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

class SummerTimeNightTest : public PeerTest, public ::testing::WithParamInterface<Night> {
protected:
    // In the program run again: the offset libfaketime moves this program's clock by.
    static double fakedOffset() { return qEnvironmentVariable("FAKETIME").chopped(1).toDouble(); }
};

TEST_P(SummerTimeNightTest, SyncStepsTheClockByTheOffsetInEitherPassOfTheRepeatedHour) {
    const QDateTime target =
        QDateTime::fromString(QString::fromLatin1(GetParam().utc), Qt::ISODate);
    ASSERT_TRUE(target.isValid());
    if (qEnvironmentVariable("KELVANE_FAKED_NIGHT") != QLatin1String(GetParam().name)) {
        if (!QFile::exists(QString::fromLatin1(kFakeTime)))
            GTEST_SKIP() << kFakeTime << " is missing (package libfaketime)";
        if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/Europe/Berlin")))
            GTEST_SKIP() << "no time zone data (package tzdata)";
        const double offset = QDateTime::currentDateTimeUtc().msecsTo(target) / 1000.0;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), QString::fromLatin1(kFakeTime));
        env.insert(QStringLiteral("FAKETIME"), QString::number(offset, 'f', 3) + 's');
        env.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
        env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
        env.insert(QStringLiteral("KELVANE_FAKED_NIGHT"), QString::fromLatin1(GetParam().name));
        // In the sanitizer build: libfaketime is preloaded ahead of the AddressSanitizer
        // runtime, which is harmless here.
        env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) +
                                                       QStringLiteral(":verify_asan_link_order=0"));
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=%1.%2")
                         .arg(QString::fromLatin1(info->test_suite_name()),
                              QString::fromLatin1(info->name()))});
        ASSERT_TRUE(child.waitForFinished(45000)) << "the program run again did not finish";
        const QString output = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << output.toStdString();
        return;
    }

    // Run again, in the night.
    ASSERT_LT(std::abs(QDateTime::currentDateTimeUtc().secsTo(target)), 5);
    ChronyPeer chrony(QString::number(fakedOffset() + 1.5, 'f', 3) + 's');
    SKIP_WITHOUT(chrony);
    page();
    syncBox()->setChecked(true);
    chooseServer();
    ASSERT_TRUE(waitUntil([this] { return !syncBox()->isChecked(); }))
        << text("stStatus").toStdString();

    // The page's server clock is the local time, in the repeated hour.
    ASSERT_TRUE(page().timeSync().serverTime());
    if (GetParam().localHour >= 0) {
        EXPECT_EQ(page().timeSync().serverTime()->calendar().hour, GetParam().localHour);
    }
    const auto calls = setTimeCalls();
    ASSERT_EQ(calls.size(), 1u);
    const QJsonArray args = calls[0][QStringLiteral("args")].toArray();
    EXPECT_NEAR(static_cast<double>(args[0].toInteger()) / 1e6, 1.5, 0.05);
    EXPECT_TRUE(args[1].toBool()) << "relative";
}

INSTANTIATE_TEST_SUITE_P(FallBackNight, SummerTimeNightTest,
                         ::testing::Values(Night{"FirstPassSummerTime", "2026-10-25T00:30:00Z", 2},
                                           Night{"SecondPassWinterTime", "2026-10-25T01:30:00Z", 2},
                                           Night{"AcrossTheChange", "2026-10-25T00:59:58Z", -1}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PeerTest, ARefusalOfTimedatedIsShownAndSyncStaysTicked) {
    ChronyPeer chrony(QStringLiteral("+1.5s"));
    SKIP_WITHOUT(chrony);
    page({QStringLiteral("--ntp")});
    syncBox()->setChecked(true);
    chooseServer();
    ASSERT_TRUE(
        waitForStatus(QStringLiteral("clock not set: Automatic time synchronization is enabled")))
        << text("stStatus").toStdString();
    EXPECT_TRUE(syncBox()->isChecked());
    EXPECT_TRUE(m_realtimeCalls.empty());
}

struct Refused {
    const char* name;
    enum Peer { NtpsecUnsynchronised, NtpsecRateLimited, ChronyUnsynchronised } peer;
    const char* status;
};
void PrintTo(const Refused& c, std::ostream* os) {
    *os << c.name;
}

class RefusedReplyTest : public PeerTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedReplyTest, IsRefusedAndTheClockIsNeverAsked) {
    std::unique_ptr<TimePeer> server;
    if (GetParam().peer == Refused::ChronyUnsynchronised)
        server = std::make_unique<ChronyPeer>(QString(), false);
    else
        server = std::make_unique<NtpsecPeer>();
    SKIP_WITHOUT(*server);

    page();
    syncBox()->setChecked(true);
    // ntpsec lets a burst of 20 through, then about one request a second: right after 25
    // from this address the page's own request is over the limit.
    chooseServer(kNist, [&] {
        if (GetParam().peer == Refused::NtpsecRateLimited)
            floodServer(25);
    });
    ASSERT_TRUE(waitForStatus(QString::fromLatin1(GetParam().status)))
        << text("stStatus").toStdString() << "\n"
        << server->log().toStdString();
    EXPECT_TRUE(text("edtError").isEmpty());
    EXPECT_TRUE(text("edtRTT").isEmpty());
    EXPECT_TRUE(text("edtServerTime").isEmpty());
    QTest::qWait(300);
    EXPECT_TRUE(setTimeCalls().empty());
    EXPECT_TRUE(m_realtimeCalls.empty());
    EXPECT_TRUE(syncBox()->isChecked());
}

INSTANTIATE_TEST_SUITE_P(
    Peers, RefusedReplyTest,
    ::testing::Values(Refused{"NtpsecUnsynchronised", Refused::NtpsecUnsynchronised,
                              "reply refused: kiss-o'-death INIT."},
                      Refused{"NtpsecKissOfDeath", Refused::NtpsecRateLimited,
                              "reply refused: kiss-o'-death RATE."},
                      Refused{"ChronyUnsynchronised", Refused::ChronyUnsynchronised,
                              "reply refused: server not synchronized."}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The originate check against real servers, with a relay on the path: only the server's answer
// to the page's own request is used, and only once. The relay stands at 127.0.0.3, where the
// namespace's hosts file points "ptbtime1.ptb.de" (a name no other case looks up, so no
// cached answer of the lookup points elsewhere).
constexpr int kRelayedEntry = 12;

class RelayedPeerTest : public PeerTest {
protected:
    void SetUp() override {
        PeerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(setHosts(QStringLiteral("127.0.0.1 localhost\n127.0.0.1 time.nist.gov\n"
                                            "127.0.0.3 ptbtime1.ptb.de\n192.0.2.10 %1\n")
                                 .arg(QSysInfo::machineHostName())));
        ASSERT_TRUE(relay.listen(QHostAddress(QStringLiteral("127.0.0.3"))));
    }
    // The number in "NN secs. to next request...", or -1.
    int secondsShown() {
        const QString status = text("stStatus");
        if (!status.endsWith(QLatin1String(" secs. to next request...")))
            return -1;
        return status.section(QLatin1Char(' '), 0, 0).toInt();
    }

    TimeRelay relay;
};

TEST_F(RelayedPeerTest, ChronysAnswerIsUsedOnceAndItsAnswerToAnotherClientNever) {
    ChronyPeer chrony(QStringLiteral("+1.5s"));
    SKIP_WITHOUT(chrony);
    page();
    chooseServer(kRelayedEntry);
    ASSERT_TRUE(waitUntil([this] { return !text("edtError").isEmpty(); }))
        << text("stStatus").toStdString();
    ASSERT_EQ(relay.replies().size(), 1u);
    EXPECT_EQ(relay.replies()[0].mid(24, 8), relay.requests()[0].mid(40, 8))
        << "chrony echoes the random transmit stamp";

    // From now on a reply that is used steps the clock.
    syncBox()->setChecked(true);
    relay.sendToClient(relay.replies()[0]);
    ASSERT_TRUE(waitForStatus(QStringLiteral("reply refused: duplicate.")));

    // Chrony's genuine answer to another client, while the page's own request is in flight.
    const QByteArray foreign = askServer();
    ASSERT_EQ(foreign.size(), 48);
    relay.setHoldingReplies(true);
    page().timeSync().requestTime();
    ASSERT_TRUE(waitUntil([this] { return relay.heldReplies() == 1; }));
    relay.sendToClient(foreign);
    ASSERT_TRUE(waitForStatus(QStringLiteral("reply refused: not an answer to our request.")));
    EXPECT_TRUE(setTimeCalls().empty());
    EXPECT_TRUE(syncBox()->isChecked());

    relay.release();
    ASSERT_TRUE(waitUntil([this] { return !syncBox()->isChecked(); }))
        << text("stStatus").toStdString();
    const auto calls = setTimeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(static_cast<double>(calls[0][QStringLiteral("args")].toArray()[0].toInteger()) /
                    1e6,
                1.5, 0.05);
}

TEST_F(RelayedPeerTest, OnlyNtpsecsKissOfDeathForThePagesRequestSlowsItDown) {
    NtpsecPeer ntpsec;
    SKIP_WITHOUT(ntpsec);
    page();
    relay.setHoldingReplies(true);
    QByteArray foreign;
    chooseServer(kRelayedEntry, [&] {
        // Over ntpsec's limit for 127.0.0.1, where the relay asks from too.
        for (int i = 0; i < 25; ++i)
            foreign = askServer(200);
    });
    ASSERT_EQ(foreign.mid(12, 4), "RATE") << ntpsec.log().toStdString();
    ASSERT_TRUE(waitUntil([this] { return relay.heldReplies() == 1; }));
    ASSERT_TRUE(waitUntil([this] { return secondsShown() == 29; }))
        << text("stStatus").toStdString();

    // ntpsec's Kiss-o'-Death to another client: refused, the schedule goes on.
    relay.sendToClient(foreign);
    ASSERT_TRUE(waitForStatus(QStringLiteral("reply refused: not an answer to our request.")));
    ASSERT_TRUE(waitUntil([this] { return secondsShown() > 0; }));
    EXPECT_LT(secondsShown(), 29);

    // Its answer to the page's request: the next request waits twice the interval.
    relay.release();
    ASSERT_TRUE(waitForStatus(QStringLiteral("reply refused: kiss-o'-death RATE.")))
        << text("stStatus").toStdString();
    ASSERT_TRUE(waitUntil([this] { return secondsShown() > 0; }));
    EXPECT_EQ(secondsShown(), 59);
}

TEST_F(PeerTest, NoServerOnThePortEndsTheScheduleWithErrorConnectionReset) {
    page();
    chooseServer();
    ASSERT_TRUE(waitForStatus(QStringLiteral("error 10054"))) << text("stStatus").toStdString();
    EXPECT_EQ(page().findChild<QComboBox*>(QStringLiteral("cbServers"))->currentIndex(), -1);
    EXPECT_EQ(page().findChild<QComboBox*>(QStringLiteral("cbInterval"))->currentText(), "30");
    EXPECT_TRUE(page().timeSync().serverName().empty());
}

TEST_F(PeerTest, ANameNobodyCanResolveIsErrorTryAgain) {
    page();
    chooseServer(20); // "time.google.com": not in the namespace's hosts, and no DNS server
    ASSERT_TRUE(waitForStatus(QStringLiteral("error 11002"))) << text("stStatus").toStdString();
}

} // namespace
} // namespace kelvane::testing
