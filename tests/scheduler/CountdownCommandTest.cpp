#include "CountdownCommand.h"

#include "ClockPort.h"
#include "SchedulerFixture.h"

#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

using Kind = ProgramCommand::Kind;

struct TimeCase {
    const char* name;
    const char* text;
    std::optional<int> seconds; // nullopt: not a time; -1: a time of day
};

class CountdownTimes : public ::testing::TestWithParam<TimeCase> {};

TEST_P(CountdownTimes, ParseAsSpansOrTimesOfDay) {
    const auto time = parseCountdownTime(GetParam().text);
    if (!GetParam().seconds) {
        EXPECT_FALSE(time) << GetParam().text;
        return;
    }
    ASSERT_TRUE(time) << GetParam().text;
    if (*GetParam().seconds == -1) {
        EXPECT_TRUE(time->atTimeOfDay);
    } else {
        EXPECT_FALSE(time->atTimeOfDay);
        EXPECT_EQ(time->seconds, *GetParam().seconds);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CountdownTimes,
    ::testing::Values(
        TimeCase{"Minutes", "90m", 5400}, TimeCase{"HoursAndMinutes", "1h30m", 5400},
        TimeCase{"Hours", "2h", 7200}, TimeCase{"MostHours", "900h", 3240000},
        TimeCase{"OneMinute", "1m", 60}, TimeCase{"TimeOfDay", "23:30", -1},
        TimeCase{"Midnight", "00:00", -1}, TimeCase{"BeyondTheCountdown", "901h", std::nullopt},
        TimeCase{"NoTime", "0m", std::nullopt}, TimeCase{"NoUnit", "12", std::nullopt},
        TimeCase{"OtherUnit", "12x", std::nullopt},
        TimeCase{"MinutesOverAnHourAfterHours", "1h60m", std::nullopt},
        TimeCase{"NoSuchTimeOfDay", "25:99", std::nullopt},
        TimeCase{"ShortTimeOfDay", "7:5", std::nullopt}, TimeCase{"Signed", "-5m", std::nullopt},
        TimeCase{"Empty", "", std::nullopt}, TimeCase{"UnitOnly", "h", std::nullopt}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ProgramCommands, ParseTheOptionsAndRefuseTheRest) {
    EXPECT_EQ(parseProgramCommand({}).command->kind, Kind::Show);
    const auto reboot = parseProgramCommand({"--reboot", "2m"});
    ASSERT_TRUE(reboot.command);
    EXPECT_EQ(reboot.command->kind, Kind::Start);
    EXPECT_EQ(reboot.command->action, PowerAction::Reboot);
    EXPECT_EQ(reboot.command->time->seconds, 120);
    const auto standby = parseProgramCommand({"--standby"});
    EXPECT_EQ(standby.command->action, PowerAction::StandBy);
    EXPECT_FALSE(standby.command->time);
    EXPECT_EQ(parseProgramCommand({"--cancel"}).command->kind, Kind::Cancel);
    EXPECT_EQ(parseProgramCommand({"--pause"}).command->kind, Kind::Pause);
    EXPECT_EQ(parseProgramCommand({"--version"}).command->kind, Kind::Version);

    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--reboot", "12x"},
                                                {"--frobnicate"},
                                                {"--cancel", "now"},
                                                {"--shutdown", "2m", "3m"},
                                                {"2m"}}) {
        const auto parsed = parseProgramCommand(bad);
        EXPECT_FALSE(parsed.command) << bad.front();
        EXPECT_FALSE(parsed.error.empty());
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << "one line";
    }
}

TEST(ProgramCommands, ATimeOfDayIsTheNextOne) {
    const CountdownTime at{true, 0, 23, 30};
    EXPECT_EQ(secondsUntil(at, {2026, 5, 1, 23, 0, 15, 500}), 1785);
    EXPECT_EQ(secondsUntil(at, {2026, 5, 1, 23, 30, 0, 0}), 86400) << "now means tomorrow";
    EXPECT_EQ(secondsUntil(at, {2026, 5, 1, 23, 45, 0, 0}), 86400 - 900);
}

class ProgramCommandApplied : public SchedulerFixture {
protected:
    void apply(const std::vector<std::string>& arguments, const CalendarTime& now = {}) {
        applyProgramCommand(scheduler, *parseProgramCommand(arguments).command, now);
    }
};

TEST_F(ProgramCommandApplied, AStartCommandCountsDownToItsAction) {
    apply({"--reboot", "1h30m"});
    EXPECT_EQ(scheduler.checkedAction(), PowerAction::Reboot);
    EXPECT_EQ(scheduler.actionWord(), "reboot");
    EXPECT_EQ(scheduler.hoursEdit().text(), "01");
    EXPECT_EQ(scheduler.minutesEdit().text(), "30");
    ticks(1);
    EXPECT_EQ(view.countdown, "01 : 29 : 59");
    EXPECT_EQ(view.windowCaption, "Time until Reboot: 01 : 29 : 59");
    EXPECT_THAT(view.calls, ::testing::Contains("main page"));
}

TEST_F(ProgramCommandApplied, ATimeOfDaySetsTheSecondsToo) {
    apply({"--shutdown", "12:00"}, {2026, 5, 1, 11, 58, 30, 0});
    ticks(1);
    EXPECT_EQ(view.countdown, "00 : 01 : 29");
    // Less than a minute away: the edits cannot show 0 minutes without hours.
    apply({"--shutdown", "12:00"}, {2026, 5, 1, 11, 59, 35, 0});
    ticks(1);
    EXPECT_EQ(view.countdown, "00 : 00 : 24");
}

TEST_F(ProgramCommandApplied, WithoutATimeTheTimeSetCounts) {
    apply({"--logoff"});
    ticks(1);
    EXPECT_EQ(view.countdown, "00 : 04 : 59");
    apply({"--pause"});
    EXPECT_EQ(view.countdown, "<< Timer stopped >>");
    apply({"--cancel"});
    EXPECT_EQ(view.applicationTitle, "KLV - Timer Stopped");
    ticks(2);
    EXPECT_EQ(view.countdown, "<< Timer stopped >>");
}

} // namespace
} // namespace kelvane::testing
