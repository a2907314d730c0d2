// The page tree as both front ends build it, which pages the user sees come to the front, and
// what the "When" page's fields make of the chosen trigger.

#include "Pages.h"

#include "WhenChoice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

TEST(PageTree, HoldsTheElevenPagesInTheirControlsAndTabOrder) {
    EXPECT_THAT(
        pagesOf(PageControlId::Window),
        ElementsAre(Page::Main, Page::ShutDownSettings, Page::Alerts, Page::Settings, Page::About));
    EXPECT_THAT(pagesOf(PageControlId::ShutDown),
                ElementsAre(Page::ShutSettings, Page::SkinChanger, Page::When));
    EXPECT_STREQ(pageRow(Page::When).name, "when");
    EXPECT_STREQ(pageRow(Page::When).caption, "When");
    EXPECT_THAT(pagesOf(PageControlId::Settings),
                ElementsAre(Page::General, Page::Fonts, Page::SystemTime));
    EXPECT_STREQ(pageRow(Page::SystemTime).name, "systime");
    EXPECT_STREQ(pageRow(Page::SystemTime).caption, "System time syncronizer");
    EXPECT_STREQ(pageControlRow(PageControlId::Settings).name, "settingsTAB");
    EXPECT_EQ(pageControlRow(PageControlId::Settings).holder, Page::Settings);
}

TEST(PageFronts, APageIsEnteredOnlyWhenInFrontAllTheWayOut) {
    PageFronts fronts;
    EXPECT_TRUE(fronts.isInFront(Page::Main));
    // "System time syncronizer" chosen while "Settings" lies behind "Main Timer": not seen.
    EXPECT_THAT(fronts.pageShown(Page::SystemTime), IsEmpty());
    EXPECT_FALSE(fronts.isInFront(Page::SystemTime));
    // "Settings" comes to the front, and the page in front inside it with it.
    EXPECT_THAT(fronts.pageShown(Page::Settings), ElementsAre(Page::Settings, Page::SystemTime));
    EXPECT_THAT(fronts.pageShown(Page::Fonts), ElementsAre(Page::Fonts));
    EXPECT_THAT(fronts.pageShown(Page::ShutDownSettings),
                ElementsAre(Page::ShutDownSettings, Page::ShutSettings));
    EXPECT_EQ(fronts.inFront(PageControlId::Settings), Page::Fonts);
}

TEST(PageFronts, TheWayOutRunsFromThePageToTheWindowsOwnControl) {
    EXPECT_THAT(PageFronts::wayOut(Page::SkinChanger),
                ElementsAre(Page::SkinChanger, Page::ShutDownSettings));
    EXPECT_THAT(PageFronts::wayOut(Page::About), ElementsAre(Page::About));
}

TEST(WhenPage, ListsEachOtherProgramOnceThoseWithAWindowFirst) {
    const std::vector<RunningProgram> running{
        {10, "bash", "bash", ""},
        {11, "firefox", "/usr/lib/firefox/firefox", ""},
        {12, "firefox", "/usr/lib/firefox/firefox", "Mozilla Firefox"},
        {13, "Xterm", "xterm", "make - ~/src"},
        {14, "awk", "awk", ""},
        {15, "", "", "no name"},
        {16, "kelvane", "kelvane", "Kelvane PRO"},
    };
    std::vector<std::string> labels;
    for (const ProgramEntry& entry : programEntries(running, 16))
        labels.push_back(entry.label + "=" + entry.name);
    EXPECT_THAT(labels, ElementsAre("firefox - Mozilla Firefox=firefox",
                                    "Xterm - make - ~/src=Xterm", "awk=awk", "bash=bash"));
}

TEST(WhenPage, ShowsTheTriggerAndAnExampleForEachLimitNotSet) {
    Trigger trigger;
    trigger.processId = 4242;
    trigger.quiet.networkBytesPerSecond = 1572864;
    const WhenFields fields = whenFields(trigger);
    EXPECT_EQ(fields.program, "4242");
    EXPECT_TRUE(fields.networkLimited);
    EXPECT_EQ(fields.networkLimit, "1.5MB/s");
    EXPECT_FALSE(fields.cpuLimited);
    EXPECT_EQ(fields.cpuLimit, "5%");
    EXPECT_FALSE(fields.diskLimited);
    EXPECT_EQ(fields.diskLimit, "1MB/s");
    // What the page shows reads back as the trigger.
    Trigger back;
    back.kind = TriggerKind::AtClockTime;
    EXPECT_EQ(takeWhenFields(fields, {}, back), "");
    EXPECT_EQ(back, trigger);
}

// The fields as the page shows a trigger, changed as a user would; what the chosen trigger
// becomes, and the page's line.
struct WhenCase {
    const char* name;
    Trigger before;
    void (*change)(WhenFields& fields);
    Trigger after;
    const char* line; // a part of it; "" for none
};

Trigger with(void (*set)(Trigger& trigger)) {
    Trigger trigger;
    set(trigger);
    return trigger;
}

void PrintTo(const WhenCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

const std::vector<ProgramEntry> kEntries{{"firefox - Mozilla Firefox", "firefox"},
                                         {"bash", "bash"}};

class WhenFieldsTest : public ::testing::TestWithParam<WhenCase> {};

TEST_P(WhenFieldsTest, TakesWhatReadsAndKeepsAKindThatCanRun) {
    const WhenCase& c = GetParam();
    Trigger chosen = c.before;
    WhenFields fields = whenFields(chosen);
    c.change(fields);
    const std::string line = takeWhenFields(fields, kEntries, chosen);
    EXPECT_EQ(chosen, c.after);
    if (*c.line == '\0')
        EXPECT_EQ(line, "");
    else
        EXPECT_THAT(line, HasSubstr(c.line));
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_TRUE(canRun(chosen));
}

const WhenCase kWhenCases[] = {
    WhenCase{"ClockTime",
             {},
             [](WhenFields& f) {
                 f.kind = TriggerKind::AtClockTime;
                 f.clockHour = 23;
                 f.clockMinute = 30;
             },
             with([](Trigger& t) {
                 t.kind = TriggerKind::AtClockTime;
                 t.clockHour = 23;
                 t.clockMinute = 30;
             }),
             ""},
    WhenCase{"ListEntryWaitsForItsName",
             {},
             [](WhenFields& f) {
                 f.kind = TriggerKind::WhenProgramEnds;
                 f.program = "firefox - Mozilla Firefox";
             },
             with([](Trigger& t) {
                 t.kind = TriggerKind::WhenProgramEnds;
                 t.programName = "firefox";
             }),
             ""},
    WhenCase{"TypedNameWithBlanksAround", with([](Trigger& t) { t.processId = 7; }),
             [](WhenFields& f) {
                 f.kind = TriggerKind::WhenProgramEnds;
                 f.program = "  make ";
             },
             with([](Trigger& t) {
                 t.kind = TriggerKind::WhenProgramEnds;
                 t.programName = "make";
             }),
             ""},
    WhenCase{"TypedProcessIdReplacesTheName", with([](Trigger& t) { t.programName = "vlc"; }),
             [](WhenFields& f) {
                 f.kind = TriggerKind::WhenProgramEnds;
                 f.program = "4242";
             },
             with([](Trigger& t) {
                 t.kind = TriggerKind::WhenProgramEnds;
                 t.processId = 4242;
             }),
             ""},
    WhenCase{"NoProgramKeepsTheCountdown",
             {},
             [](WhenFields& f) { f.kind = TriggerKind::WhenProgramEnds; },
             {},
             "Choose a program"},
    WhenCase{"APathIsNoName",
             {},
             [](WhenFields& f) {
                 f.kind = TriggerKind::WhenProgramEnds;
                 f.program = "/usr/bin/make";
             },
             {},
             "'/usr/bin/make' is not a program's name"},
    WhenCase{"ProcessIdBeyondAnInt",
             {},
             [](WhenFields& f) {
                 f.kind = TriggerKind::WhenProgramEnds;
                 f.program = "99999999999";
             },
             {},
             "'99999999999' is not a process id"},
    WhenCase{"QuietLimitsAndLength",
             {},
             [](WhenFields& f) {
                 f.kind = TriggerKind::WhenQuiet;
                 f.cpuLimited = true;
                 f.cpuLimit = "2.5";
                 f.networkLimited = true;
                 f.networkLimit = "50 kb/s";
                 f.quietMinutes = 10;
             },
             with([](Trigger& t) {
                 t.kind = TriggerKind::WhenQuiet;
                 t.quiet.cpuPercent = 2.5;
                 t.quiet.networkBytesPerSecond = 51200;
                 t.quiet.minutes = 10;
             }),
             ""},
    // Unticking the last limit of a quiet wait keeps that wait as it was.
    WhenCase{"NoLimitKeepsTheQuietWaitAsItWas", with([](Trigger& t) {
                 t.kind = TriggerKind::WhenQuiet;
                 t.quiet.diskBytesPerSecond = 1024;
             }),
             [](WhenFields& f) {
                 f.diskLimited = false;
                 f.quietMinutes = 9;
             },
             with([](Trigger& t) {
                 t.kind = TriggerKind::WhenQuiet;
                 t.quiet.diskBytesPerSecond = 1024;
             }),
             "Tick at least one"},
    // A rate that does not read stays as it was, the rest is taken, the kind stays.
    WhenCase{"BadRateKeepsTheEarlierKindAndTakesTheRest",
             with([](Trigger& t) { t.kind = TriggerKind::WhenAway; }),
             [](WhenFields& f) {
                 f.kind = TriggerKind::WhenQuiet;
                 f.diskLimited = true;
                 f.diskLimit = "fast";
                 f.cpuLimited = true;
                 f.quietMinutes = 3;
             },
             with([](Trigger& t) {
                 t.kind = TriggerKind::WhenAway;
                 t.quiet.cpuPercent = 5;
                 t.quiet.minutes = 3;
             }),
             "'fast' is not a disk rate"},
    WhenCase{"BadPercent",
             {},
             [](WhenFields& f) {
                 f.kind = TriggerKind::WhenQuiet;
                 f.cpuLimited = true;
                 f.cpuLimit = "120%";
             },
             {},
             "'120%' is not a percentage"},
    // Another kind's bad field does not stand in the way.
    WhenCase{"OtherKindsFieldsAreNotInTheWay", with([](Trigger& t) { t.programName = "vlc"; }),
             [](WhenFields& f) {
                 f.program = "a/b";
                 f.networkLimited = true;
                 f.networkLimit = "??";
                 f.kind = TriggerKind::WhenAway;
                 f.awayMinutes = 15;
             },
             with([](Trigger& t) {
                 t.programName = "vlc";
                 t.kind = TriggerKind::WhenAway;
                 t.awayMinutes = 15;
             }),
             ""},
    WhenCase{"BackToTheCountdown", with([](Trigger& t) {
                 t.kind = TriggerKind::WhenProgramEnds;
                 t.programName = "vlc";
             }),
             [](WhenFields& f) { f.kind = TriggerKind::AfterTime; },
             with([](Trigger& t) { t.programName = "vlc"; }), ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, WhenFieldsTest, ::testing::ValuesIn(kWhenCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace kelvane::testing
