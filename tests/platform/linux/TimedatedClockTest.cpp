#include "TimedatedClock.h"

#include "PrivateBus.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <cerrno>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

// The clock adapter against a private dbus-daemon with a fake timedated
// (tests/support/dbus/fake_timedated.py). clock_settime is always a fake here: no case can
// set the clock of the machine it runs on.

namespace kelvane::testing {
namespace {

constexpr int kWaitMs = 10000;

class TimedatedClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_bus.isRunning()) << m_bus.error().toStdString();
        ASSERT_TRUE(m_records.isValid());
    }
    void TearDown() override {
        m_clock.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("clock-test"));
    }

    bool startTimedated(const QStringList& options = {}) {
        const QStringList args =
            QStringList{fakeServiceDir() + QStringLiteral("/fake_timedated.py"),
                        QStringLiteral("--record"), recordFile()} +
            options;
        const bool started =
            m_bus.startService(systemPython(), args, QStringLiteral("org.freedesktop.timedate1"));
        if (!started)
            ADD_FAILURE() << m_bus.error().toStdString();
        return started;
    }
    QString recordFile() const { return m_records.filePath(QStringLiteral("calls.jsonl")); }

    TimedatedClock& clock(std::optional<QDBusConnection> bus = std::nullopt) {
        if (!m_clock)
            m_clock = std::make_unique<TimedatedClock>(
                bus ? *bus : m_bus.connect(QStringLiteral("clock-test")),
                [this] { return holdsSysTime; },
                [this](std::int64_t offsetUsec) {
                    realtimeSteps.push_back(offsetUsec);
                    return realtimeError;
                });
        return *m_clock;
    }

    // Steps the clock by `offsetUsec` and waits for the answer; checks it did not come
    // inside the call.
    ClockPort::SetResult step(std::int64_t offsetUsec) {
        std::optional<ClockPort::SetResult> result;
        clock().stepClock(offsetUsec, [&](const ClockPort::SetResult& r) { result = r; });
        EXPECT_FALSE(result) << "answered inside the call";
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kWaitMs));
        return result.value_or(ClockPort::SetResult{false, "no answer"});
    }

    std::vector<QJsonArray> setTimeCalls() const {
        std::vector<QJsonArray> calls;
        QFile file(recordFile());
        if (!file.open(QIODevice::ReadOnly))
            return calls;
        while (!file.atEnd())
            calls.push_back(QJsonDocument::fromJson(file.readLine())
                                .object()[QStringLiteral("args")]
                                .toArray());
        return calls;
    }

    bool holdsSysTime = false;
    int realtimeError = 0;
    std::vector<std::int64_t> realtimeSteps;

private:
    PrivateBus m_bus;
    QTemporaryDir m_records;
    std::unique_ptr<TimedatedClock> m_clock;
};

// +1.599 s, -1.5 s, and 70 years for a clock reset to 1970.
constexpr std::int64_t kOffsets[] = {1599000, -1500000, 2208988799999000};

TEST_F(TimedatedClockTest, AsksTimedatedToAddTheOffsetInteractively) {
    ASSERT_TRUE(startTimedated());
    holdsSysTime = true;
    for (std::int64_t offset : kOffsets) {
        const auto result = step(offset);
        EXPECT_TRUE(result.ok) << result.reason;
    }
    const auto calls = setTimeCalls();
    ASSERT_EQ(calls.size(), std::size(kOffsets));
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i][0].toInteger(), kOffsets[i]);
        EXPECT_EQ(calls[i][1].toBool(), true) << "relative";
        EXPECT_EQ(calls[i][2].toBool(), true) << "interactive";
    }
    EXPECT_TRUE(realtimeSteps.empty()) << "timedated answered: no clock_settime";
}

struct Refusal {
    const char* name;
    QStringList options;
    const char* reason;
};
void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.name;
}

class TimedatedRefusalTest : public TimedatedClockTest,
                             public ::testing::WithParamInterface<Refusal> {};

TEST_P(TimedatedRefusalTest, ReportsTimedatedsReasonAndNeverSetsTheClockItself) {
    ASSERT_TRUE(startTimedated(GetParam().options));
    holdsSysTime = true;
    const auto result = step(kOffsets[0]);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, GetParam().reason);
    EXPECT_EQ(setTimeCalls().size(), 1u);
    EXPECT_TRUE(realtimeSteps.empty());
}

INSTANTIATE_TEST_SUITE_P(
    TimedatedRefusals, TimedatedRefusalTest,
    ::testing::Values(
        Refusal{
            "NtpActive", {QStringLiteral("--ntp")}, "Automatic time synchronization is enabled"},
        Refusal{"NoPolkitAgent",
                {QStringLiteral("--refuse"),
                 QStringLiteral("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"),
                 QStringLiteral("--refuse-message"),
                 QStringLiteral("Interactive authentication required.")},
                "Interactive authentication required."},
        Refusal{"AccessDenied",
                {QStringLiteral("--refuse"),
                 QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                 QStringLiteral("--refuse-message"), QStringLiteral("Permission denied")},
                "Permission denied"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(TimedatedClockTest, WithoutTimedatedItStepsTheClockItselfWhenItHoldsTheRight) {
    holdsSysTime = true;
    const auto result = step(kOffsets[1]);
    EXPECT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(realtimeSteps, std::vector<std::int64_t>{kOffsets[1]});
}

TEST(TimedatedClockStep, CarriesTheNanosecondsIntoTheSeconds) {
    const auto stepped = [](time_t seconds, long ns, std::int64_t offsetUsec) {
        const timespec t = TimedatedClock::steppedBy({seconds, ns}, offsetUsec);
        return std::pair<std::int64_t, long>{t.tv_sec, t.tv_nsec};
    };
    using Result = std::pair<std::int64_t, long>;
    EXPECT_EQ(stepped(100, 900000000, 200000), (Result{101, 100000000}));
    EXPECT_EQ(stepped(100, 100000000, -200000), (Result{99, 900000000}));
    EXPECT_EQ(stepped(100, 0, -1500000), (Result{98, 500000000}));
    EXPECT_EQ(stepped(100, 999999999, 1), (Result{101, 999}));
    EXPECT_EQ(stepped(0, 0, 2208988799999000), (Result{2208988799, 999000000}));
}

TEST_F(TimedatedClockTest, WithoutTimedatedOrTheRightItRefuses) {
    const auto result = step(kOffsets[0]);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason.rfind("systemd-timedated unavailable (", 0), 0u) << result.reason;
    EXPECT_TRUE(realtimeSteps.empty());
}

TEST_F(TimedatedClockTest, WithoutASystemBusItFallsBackToo) {
    holdsSysTime = true;
    clock(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                        QStringLiteral("clock-test")));
    realtimeError = EPERM;
    const auto result = step(kOffsets[0]);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, "clock_settime: Operation not permitted");
    EXPECT_EQ(realtimeSteps.size(), 1u);
}

TEST_F(TimedatedClockTest, ReadsTheClocks) {
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const CalendarTime utc = clock().utcNow();
    const CalendarTime local = clock().localNow();
    const QDateTime readUtc(QDate(utc.year, utc.month, utc.day),
                            QTime(utc.hour, utc.minute, utc.second, utc.millisecond), Qt::UTC);
    const QDateTime readLocal(QDate(local.year, local.month, local.day),
                              QTime(local.hour, local.minute, local.second, local.millisecond),
                              Qt::LocalTime);
    EXPECT_LE(std::abs(before.msecsTo(readUtc)), 1000);
    EXPECT_LE(std::abs(readUtc.msecsTo(readLocal)), 1000);
}

} // namespace
} // namespace kelvane::testing
