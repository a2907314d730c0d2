// The trigger's section of settings.ini on an in-memory file system: what is saved comes back,
// the rest of the file stays, and a file without the section or with damaged values gives the
// countdown.

#include "TriggerSettings.h"

#include "FakeFileSystem.h"
#include "IniFile.h"
#include "TriggerCases.h"

#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

constexpr const char* kPath = "/home/user/.config/kelvane/settings.ini";

// What the rest of the program keeps in the file.
constexpr const char* kOtherSections = "[StartUp]\r\nAutoStart=1\r\n"
                                       "[TimeUsed]\r\nHour=1\r\nMinute=30\r\n";

Trigger loadFrom(FakeFileSystem& files) {
    IniFile ini(files, kPath);
    return loadTrigger(ini);
}

// A countdown that remembers the last values of every other kind.
Trigger rememberingCountdown() {
    Trigger trigger = whenQuiet(quietLimits(0.5, 3 * kKB, 10 * kMB, 20));
    trigger.kind = TriggerKind::AfterTime;
    trigger.clockHour = 6;
    trigger.clockMinute = 15;
    trigger.awayMinutes = 45;
    trigger.programName = "Web Content";
    return trigger;
}

struct SavedCase {
    const char* name;
    Trigger trigger;
};

class TriggerSettingsSaved : public ::testing::TestWithParam<SavedCase> {};

TEST_P(TriggerSettingsSaved, LoadsBackAsSavedAndLeavesTheRestOfTheFile) {
    FakeFileSystem files;
    files.files[kPath] = kOtherSections;
    {
        IniFile ini(files, kPath);
        saveTrigger(ini, GetParam().trigger);
    }
    EXPECT_EQ(loadFrom(files), GetParam().trigger);
    EXPECT_EQ(files.files[kPath].rfind(kOtherSections, 0), 0u) << files.files[kPath];
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TriggerSettingsSaved,
    ::testing::Values(
        SavedCase{"Countdown", Trigger{}},
        SavedCase{"CountdownRemembersTheOthers", rememberingCountdown()},
        SavedCase{"Midnight", atClock(0, 0)}, SavedCase{"Clock", atClock(23, 59)},
        SavedCase{"AwayTheLongest", whenAway(kMaxTriggerMinutes)},
        SavedCase{"Program", whenEnds("Web Content")}, SavedCase{"Process", whenProcessEnds(4242)},
        SavedCase{"QuietEveryLimit", whenQuiet(quietLimits(2.5, 1'363'149, 1536 * kKB, 90))},
        SavedCase{"QuietDiskOnly",
                  whenQuiet(quietLimits(std::nullopt, std::nullopt, kMaxQuietRate, 1))}),
    [](const ::testing::TestParamInfo<SavedCase>& param) { return std::string(param.param.name); });

TEST(TriggerSettings, SectionReadsAsTheUserWouldWriteIt) {
    FakeFileSystem files;
    files.files[kPath] = kOtherSections;
    Trigger trigger = whenQuiet(quietLimits(5.0, 50 * kKB, std::nullopt, 5));
    trigger.clockHour = 23;
    trigger.clockMinute = 30;
    {
        IniFile ini(files, kPath);
        saveTrigger(ini, trigger);
    }
    EXPECT_EQ(files.files[kPath], std::string(kOtherSections) +
                                      "[When]\r\n"
                                      "ClockHour=23\r\nClockMinute=30\r\nIdleMinutes=30\r\n"
                                      "Program=\r\n"
                                      "QuietCPU=5%\r\nQuietNetwork=50KB/s\r\nQuietDisk=\r\n"
                                      "QuietMinutes=5\r\n"
                                      "Trigger=quiet\r\n");
}

TEST(TriggerSettings, AFileWithoutTheSectionGivesTheCountdown) {
    FakeFileSystem files;
    EXPECT_EQ(loadFrom(files), Trigger{});
    files.files[kPath] = kOtherSections;
    EXPECT_EQ(loadFrom(files), Trigger{});
    EXPECT_EQ(files.files[kPath], kOtherSections);
}

struct DamagedCase {
    const char* name;
    const char* section; // the lines after [When]
    Trigger expected;
};

Trigger countdownWith(void (*change)(Trigger&)) {
    Trigger trigger;
    change(trigger);
    return trigger;
}

class TriggerSettingsDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(TriggerSettingsDamaged, FallBackToTheCountdownKeepingWhatReads) {
    FakeFileSystem files;
    files.files[kPath] = std::string(kOtherSections) + "[When]\r\n" + GetParam().section;
    EXPECT_EQ(loadFrom(files), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, TriggerSettingsDamaged,
    ::testing::Values(
        DamagedCase{"KindInAnyCase", "Trigger=Idle\r\nIdleMinutes=10\r\n", whenAway(10)},
        DamagedCase{"UnknownKind", "Trigger=sometimes\r\nIdleMinutes=10\r\n",
                    countdownWith([](Trigger& trigger) { trigger.awayMinutes = 10; })},
        DamagedCase{"ClockHourOutOfRange", "Trigger=clock\r\nClockHour=25\r\nClockMinute=30\r\n",
                    countdownWith([](Trigger& trigger) { trigger.clockMinute = 30; })},
        DamagedCase{"ClockMinuteMissing", "Trigger=clock\r\nClockHour=23\r\n",
                    countdownWith([](Trigger& trigger) { trigger.clockHour = 23; })},
        DamagedCase{"IdleNotANumber", "Trigger=idle\r\nIdleMinutes=thirty\r\n", Trigger{}},
        DamagedCase{"IdleZero", "Trigger=idle\r\nIdleMinutes=0\r\n", Trigger{}},
        DamagedCase{"ProgramPath", "Trigger=program\r\nProgram=/usr/bin/firefox\r\n", Trigger{}},
        DamagedCase{"ProgramMissing", "Trigger=program\r\n", Trigger{}},
        // A limit dropped would let the machine count as quiet sooner.
        DamagedCase{"QuietLimitDamaged",
                    "Trigger=quiet\r\nQuietCPU=lots\r\nQuietNetwork=50KB/s\r\nQuietMinutes=5\r\n",
                    countdownWith([](Trigger& trigger) {
                        trigger.quiet.networkBytesPerSecond = 50 * kKB;
                    })},
        DamagedCase{"QuietWithoutLimit", "Trigger=quiet\r\nQuietCPU=\r\nQuietMinutes=5\r\n",
                    Trigger{}},
        DamagedCase{"QuietWithoutMinutes", "Trigger=quiet\r\nQuietCPU=5%\r\n",
                    countdownWith([](Trigger& trigger) { trigger.quiet.cpuPercent = 5.0; })},
        DamagedCase{"OtherKindsDamaged",
                    "Trigger=idle\r\nIdleMinutes=10\r\nQuietCPU=lots\r\nClockHour=99\r\n"
                    "Program=a/b\r\n",
                    whenAway(10)}),
    [](const ::testing::TestParamInfo<DamagedCase>& param) {
        return std::string(param.param.name);
    });

} // namespace
} // namespace kelvane::testing
