// The command line as the program reads it, each form and each bad input; and the clock
// time of a start turned into seconds on real time zones.

#include "CommandLineParser.h"
#include "NextClockTime.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

using Kind = Invocation::Kind;
using Command = InstanceCommand::Kind;

struct ArgumentCase {
    const char* name;
    QStringList arguments; // after the program's name
    Kind kind;
    InstanceCommand command = {};
    const char* error = "";
};

class CommandLineForms : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(CommandLineForms, GiveTheirCommandOrOneLineWhyNot) {
    const ArgumentCase& expected = GetParam();
    const Invocation invocation =
        parseCommandLine(QStringList{QStringLiteral("kelvane")} + expected.arguments);
    EXPECT_EQ(invocation.kind, expected.kind);
    EXPECT_EQ(invocation.error, expected.error);
    if (expected.kind == Kind::Command) {
        EXPECT_EQ(invocation.command.kind, expected.command.kind);
        EXPECT_EQ(invocation.command.action, expected.command.action);
        EXPECT_EQ(invocation.command.time, expected.command.time);
    }
}

QStringList args(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CommandLineForms,
    ::testing::Values(
        ArgumentCase{"PlainStart", {}, Kind::Command, {Command::Show, "", ""}},
        ArgumentCase{"Help", args({"--help"}), Kind::Help},
        ArgumentCase{"ShortHelp", args({"-h"}), Kind::Help},
        ArgumentCase{"Version", args({"--version"}), Kind::Version},
        ArgumentCase{"ShortVersion", args({"-v"}), Kind::Version},
        ArgumentCase{"ShutdownWithoutTime",
                     args({"--shutdown"}),
                     Kind::Command,
                     {Command::Start, "shutdown", ""}},
        ArgumentCase{"RebootLength",
                     args({"--reboot", "90m"}),
                     Kind::Command,
                     {Command::Start, "reboot", "90m"}},
        ArgumentCase{"LogoffHoursAndMinutes",
                     args({"--logoff", "1h30m"}),
                     Kind::Command,
                     {Command::Start, "logoff", "1h30m"}},
        ArgumentCase{"StandbyClockTime",
                     args({"--standby", "23:30"}),
                     Kind::Command,
                     {Command::Start, "standby", "23:30"}},
        ArgumentCase{"TimeBeforeTheCommand",
                     args({"2h", "--reboot"}),
                     Kind::Command,
                     {Command::Start, "reboot", "2h"}},
        ArgumentCase{"Cancel", args({"--cancel"}), Kind::Command, {Command::Cancel, "", ""}},
        ArgumentCase{"Pause", args({"--pause"}), Kind::Command, {Command::Pause, "", ""}},
        ArgumentCase{"Status", args({"--status"}), Kind::Command, {Command::Status, "", ""}},
        // A session manager restores a program with -session; Qt's own window options
        // belong to QApplication.
        ArgumentCase{"ToolkitOptionsPass",
                     args({"-session", "1a2b", "-platform", "xcb"}),
                     Kind::Command,
                     {Command::Show, "", ""}}),
    [](const ::testing::TestParamInfo<ArgumentCase>& param) {
        return std::string(param.param.name);
    });

INSTANTIATE_TEST_SUITE_P(
    BadInput, CommandLineForms,
    ::testing::Values(
        ArgumentCase{
            "UnknownOption", args({"--bogus"}), Kind::Error, {}, "Unknown option 'bogus'."},
        ArgumentCase{"UnknownUnit",
                     args({"--reboot", "12x"}),
                     Kind::Error,
                     {},
                     "'12x' is not a time: use 90m, 1h30m, 2h or a clock time such as 23:30"},
        ArgumentCase{"ClockOutOfRange",
                     args({"--shutdown", "25:99"}),
                     Kind::Error,
                     {},
                     "'25:99' is not a clock time: hours go up to 23, minutes to 59"},
        ArgumentCase{"OverTheLongest",
                     args({"--standby", "901h"}),
                     Kind::Error,
                     {},
                     "'901h' is longer than the countdown's 900 hours"},
        ArgumentCase{"TwoCommands",
                     args({"--reboot", "--cancel"}),
                     Kind::Error,
                     {},
                     "one command at a time, not --reboot and --cancel"},
        ArgumentCase{"TimeWithoutAction",
                     args({"2m"}),
                     Kind::Error,
                     {},
                     "'2m' needs a command before it: --shutdown, --reboot, --logoff or "
                     "--standby"},
        ArgumentCase{"TimeAfterCancel",
                     args({"--cancel", "2m"}),
                     Kind::Error,
                     {},
                     "--cancel takes no TIME ('2m')"},
        ArgumentCase{"TwoTimes",
                     args({"--reboot", "2m", "3m"}),
                     Kind::Error,
                     {},
                     "--reboot takes one TIME, not '2m' and '3m'"},
        ArgumentCase{"ValueGlued",
                     args({"--reboot=2m"}),
                     Kind::Error,
                     {},
                     "Unexpected value after '--reboot'."}),
    [](const ::testing::TestParamInfo<ArgumentCase>& param) {
        return std::string(param.param.name);
    });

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
