// The command line as the program reads it, each form and each bad input; and the clock
// time of a start turned into seconds on real time zones.

#include "CommandLineCases.h"
#include "CommandLineParser.h"
#include "NextClockTime.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

// The table both front ends read alike, and the toolkit's own options, which only the Qt
// front has.
class CommandLineForms : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineForms, GiveTheirCommandOrOneLineWhyNot) {
    const CommandLineCase& expected = GetParam();
    QStringList arguments{QStringLiteral("kelvane")};
    for (const std::string& argument : expected.arguments)
        arguments << QString::fromStdString(argument);
    expectInvocation(parseCommandLine(arguments), expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, CommandLineForms, ::testing::ValuesIn(commandLineForms()),
                         caseName);
INSTANTIATE_TEST_SUITE_P(BadInput, CommandLineForms, ::testing::ValuesIn(commandLineBadInput()),
                         caseName);
// A session manager restores a program with -session; Qt's own window options belong to
// QApplication.
INSTANTIATE_TEST_SUITE_P(Toolkit, CommandLineForms,
                         ::testing::Values(CommandLineCase{"ToolkitOptionsPass",
                                                           {"-session", "1a2b", "-platform", "xcb"},
                                                           Invocation::Kind::Command,
                                                           {InstanceCommand::Kind::Show, "", ""}}),
                         caseName);

struct ClockCase {
    const char* name;
    const char* zone;
    QDateTime now; // in `zone`, built by the test
    int hour;
    int minute;
    std::uint32_t expected;
};

QDateTime at(const char* zone, int year, int month, int day, int hour, int minute, int second,
             int msec = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec),
                     QTimeZone(QByteArray(zone)));
}

TEST(NextClockTime, CountsRealSecondsToTheNextOne) {
    const char* berlin = "Europe/Berlin";
    if (!QTimeZone(QByteArray(berlin)).isValid())
        GTEST_SKIP() << "no time zone data (tzdata)";
    const ClockCase cases[] = {
        {"LaterToday", berlin, at(berlin, 2026, 6, 1, 22, 10, 15), 23, 30, 4785},
        {"FractionDropped", berlin, at(berlin, 2026, 6, 1, 22, 10, 15, 900), 23, 30, 4785},
        {"NowIsTomorrows", berlin, at(berlin, 2026, 6, 1, 23, 30, 0), 23, 30, 86400},
        {"JustBefore", berlin, at(berlin, 2026, 6, 1, 23, 29, 59, 999), 23, 30, 1},
        {"Tomorrow", berlin, at(berlin, 2026, 6, 1, 23, 45, 0), 7, 0, 26100},
        // Clocks go forward at 02:00 on 29 March: from 01:30 to 03:30 is one hour.
        {"ClocksGoForward", berlin, at(berlin, 2026, 3, 29, 1, 30, 0), 3, 30, 3600},
        // And back at 03:00 on 25 October: from 01:30 to 03:30 is three hours.
        {"ClocksGoBack", berlin, at(berlin, 2026, 10, 25, 1, 30, 0), 3, 30, 10800},
    };
    for (const ClockCase& c : cases)
        EXPECT_EQ(secondsUntilNext(c.now, c.hour, c.minute), c.expected) << c.name;
}

TEST(NextClockTime, ATimeTheClockSkipsIsTheMomentAfterTheGap) {
    const char* berlin = "Europe/Berlin";
    if (!QTimeZone(QByteArray(berlin)).isValid())
        GTEST_SKIP() << "no time zone data (tzdata)";
    // 02:30 does not exist on 29 March; from 01:30 it comes as 03:30, one hour on.
    EXPECT_EQ(secondsUntilNext(at(berlin, 2026, 3, 29, 1, 30, 0), 2, 30), 3600u);
}

} // namespace
} // namespace kelvane::testing
