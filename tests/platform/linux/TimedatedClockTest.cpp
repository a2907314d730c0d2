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
                [this](std::int64_t usec) {
                    realtimeCalls.push_back(usec);
                    return realtimeError;
                });
        return *m_clock;
    }

    // Sets the clock to `local` and waits for the answer; checks it did not come inside
    // the call.
    ClockPort::SetResult set(const CalendarTime& local) {
        std::optional<ClockPort::SetResult> result;
        clock().setLocalTime(local, [&](const ClockPort::SetResult& r) { result = r; });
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
    std::vector<std::int64_t> realtimeCalls;

private:
    PrivateBus m_bus;
    QTemporaryDir m_records;
    std::unique_ptr<TimedatedClock> m_clock;
};

// In Europe/Berlin 12:00 local in July is 10:00 UTC.
const CalendarTime kSummerNoon{2026, 7, 1, 12, 0, 0, 250};
constexpr std::int64_t kSummerNoonUtcUsec = 1782900000250000; // 2026-07-01 10:00:00.250 UTC

TEST_F(TimedatedClockTest, ConvertsTheLocalTimeToUtc) {
    if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/Europe/Berlin")))
        GTEST_SKIP() << "no time zone data (package tzdata)";
    qputenv("TZ", "Europe/Berlin");
    tzset();
    EXPECT_EQ(TimedatedClock::localToUtcMicroseconds(kSummerNoon), kSummerNoonUtcUsec);
    EXPECT_EQ(TimedatedClock::localToUtcMicroseconds({2026, 1, 15, 12, 0, 0, 0}),
              1768474800000000); // 11:00 UTC in winter
}

TEST_F(TimedatedClockTest, AsksTimedatedForTheAbsoluteUtcTimeInteractively) {
    ASSERT_TRUE(startTimedated());
    holdsSysTime = true;
    const auto result = set(kSummerNoon);
    EXPECT_TRUE(result.ok) << result.reason;
    const auto calls = setTimeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0][0].toInteger(), TimedatedClock::localToUtcMicroseconds(kSummerNoon));
    EXPECT_EQ(calls[0][1].toBool(), false) << "relative";
    EXPECT_EQ(calls[0][2].toBool(), true) << "interactive";
    EXPECT_TRUE(realtimeCalls.empty()) << "timedated answered: no clock_settime";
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
    const auto result = set(kSummerNoon);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, GetParam().reason);
    EXPECT_EQ(setTimeCalls().size(), 1u);
    EXPECT_TRUE(realtimeCalls.empty());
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

TEST_F(TimedatedClockTest, WithoutTimedatedItSetsTheClockItselfWhenItHoldsTheRight) {
    holdsSysTime = true;
    const std::int64_t before = QDateTime::currentMSecsSinceEpoch();
    const auto result = set(kSummerNoon);
    const std::int64_t after = QDateTime::currentMSecsSinceEpoch();
    EXPECT_TRUE(result.ok) << result.reason;
    ASSERT_EQ(realtimeCalls.size(), 1u);
    // The target plus the time the question took.
    const std::int64_t target = TimedatedClock::localToUtcMicroseconds(kSummerNoon);
    EXPECT_GE(realtimeCalls[0], target);
    EXPECT_LE(realtimeCalls[0], target + (after - before + 1) * 1000);
}

TEST_F(TimedatedClockTest, WithoutTimedatedOrTheRightItRefuses) {
    const auto result = set(kSummerNoon);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason.rfind("systemd-timedated unavailable (", 0), 0u) << result.reason;
    EXPECT_TRUE(realtimeCalls.empty());
}

TEST_F(TimedatedClockTest, WithoutASystemBusItFallsBackToo) {
    holdsSysTime = true;
    clock(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                        QStringLiteral("clock-test")));
    realtimeError = EPERM;
    const auto result = set(kSummerNoon);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, "clock_settime: Operation not permitted");
    EXPECT_EQ(realtimeCalls.size(), 1u);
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
