// The "When" page of the Windows program on the main window's page `when`: what the user picks
// and types on it goes into the chosen trigger at once, and the page shows the chosen trigger
// again when it comes to the front.

#include "WhenPage.h"

#include "CommandIds.h"
#include "FrontEndRig.h"
#include "ProcessWatchPort.h"

#include <gmock/gmock.h>

namespace kelvane {

// For the failures' messages.
void PrintTo(const Trigger& t, std::ostream* out) {
    const auto limit = [](const auto& value) {
        return value ? std::to_string(*value) : std::string("-");
    };
    *out << "{kind " << static_cast<int>(t.kind) << ", " << t.clockHour << ":" << t.clockMinute
         << ", away " << t.awayMinutes << ", program '" << t.programName << "' " << t.processId
         << ", quiet cpu " << limit(t.quiet.cpuPercent) << " net "
         << limit(t.quiet.networkBytesPerSecond) << " disk " << limit(t.quiet.diskBytesPerSecond)
         << " for " << t.quiet.minutes << "}";
}

namespace testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using win32::textOf;

// Lists the programs the test gives it; watches nothing.
class ListedPrograms final : public ProcessWatchPort {
public:
    std::vector<RunningProgram> runningPrograms() const override { return programs; }
    Started watchProcess(ProcessId, Ended) override { return {}; }
    Started watchName(const std::string&, Ended) override { return {}; }

    std::vector<RunningProgram> programs{{100, "bash", "bash", ""},
                                         {200, "firefox", "firefox", "Mozilla Firefox"}};
};

// Public: the cases' steps drive it.
class WhenPageTest : public MainWindowTest {
public:
    WhenPageTest() { page.showChosen(); }

    void click(const wchar_t* name) { clickNow(named(name)); }
    // As typing does: the edit's text replaced, its change notified. The program field is the
    // edit box inside the drop-down, typed into key by key.
    void type(const wchar_t* name, const char* text) {
        HWND field = named(name);
        if (field != page.programBox()) {
            SetWindowTextW(field, toWide(text).c_str());
            return;
        }
        HWND edit = GetWindow(field, GW_CHILD);
        SendMessageW(edit, EM_SETSEL, 0, -1);
        for (const wchar_t c : toWide(text))
            SendMessageW(edit, WM_CHAR, c, 0);
    }
    // Entry `index` of the program list, as the user's choice notifies it.
    void pick(int index) {
        HWND list = page.programBox();
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    }
    bool enabled(const wchar_t* name) { return IsWindowEnabled(named(name)) != FALSE; }
    std::string line() { return textOf(page.statusLine()); }
    std::vector<std::string> listed() {
        std::vector<std::string> labels;
        HWND list = page.programBox();
        const auto count = SendMessageW(list, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t text[256] = {};
            SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(text));
            labels.push_back(toUtf8(text));
        }
        return labels;
    }

    ListedPrograms processes;
    Trigger chosen;
    win32::WhenPage page{window.page(Page::When), chosen, &processes};
};

TEST_F(WhenPageTest, NamesEveryControlAndGivesTheRadiosTheirIds) {
    for (const wchar_t* name :
         {L"when", L"whengrp", L"clock_hour", L"clock_minute", L"away_min", L"program",
          L"refresh_programs", L"quiet_cpu", L"cpu_limit", L"quiet_net", L"net_limit",
          L"quiet_disk", L"disk_limit", L"quiet_min", L"when_status"})
        EXPECT_NE(named(name), nullptr) << toUtf8(name);
    for (const WhenRow& row : whenRows()) {
        HWND radio = named(toWide(row.radioName).c_str());
        EXPECT_EQ(radio, page.radio(row.kind));
        EXPECT_EQ(textOf(radio), row.caption);
        EXPECT_EQ(GetDlgCtrlID(radio), win32::ids::after_time + static_cast<int>(row.kind));
    }
    EXPECT_EQ(GetDlgCtrlID(named(L"program")), win32::ids::program);
}

// A user's steps on the page from the countdown, and the chosen trigger they leave.
struct PageCase {
    const char* name;
    void (*steps)(WhenPageTest& test);
    Trigger after;
    const char* line; // a part of the status line; "" for none
};

void PrintTo(const PageCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

Trigger make(void (*set)(Trigger& trigger)) {
    Trigger trigger;
    set(trigger);
    return trigger;
}

class WhenPageSteps : public WhenPageTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(WhenPageSteps, LeaveTheChosenTrigger) {
    GetParam().steps(*this);
    EXPECT_EQ(chosen, GetParam().after);
    if (*GetParam().line == '\0')
        EXPECT_EQ(line(), "");
    else
        EXPECT_THAT(line(), HasSubstr(GetParam().line));
}

const PageCase kPageCases[] = {
    {"ClockTime",
     [](WhenPageTest& t) {
         t.click(L"at_clock");
         t.type(L"clock_hour", "23");
         t.type(L"clock_minute", "5");
     },
     make([](Trigger& c) {
         c.kind = TriggerKind::AtClockTime;
         c.clockHour = 23;
         c.clockMinute = 5;
     }),
     ""},
    {"Away",
     [](WhenPageTest& t) {
         t.click(L"when_away");
         t.type(L"away_min", "45");
     },
     make([](Trigger& c) {
         c.kind = TriggerKind::WhenAway;
         c.awayMinutes = 45;
     }),
     ""},
    // Entry 0: the program with a window.
    {"ProgramFromTheList",
     [](WhenPageTest& t) {
         t.click(L"when_ends");
         t.pick(0);
     },
     make([](Trigger& c) {
         c.kind = TriggerKind::WhenProgramEnds;
         c.programName = "firefox";
     }),
     ""},
    {"TypedProcessId",
     [](WhenPageTest& t) {
         t.click(L"when_ends");
         t.type(L"program", "4242");
     },
     make([](Trigger& c) {
         c.kind = TriggerKind::WhenProgramEnds;
         c.processId = 4242;
     }),
     ""},
    {"NoProgramKeepsTheCountdown",
     [](WhenPageTest& t) { t.click(L"when_ends"); },
     {},
     "Choose a program"},
    {"QuietLimits",
     [](WhenPageTest& t) {
         t.click(L"when_quiet");
         t.click(L"quiet_cpu");
         t.type(L"cpu_limit", "2.5%");
         t.click(L"quiet_net");
         t.type(L"net_limit", "50KB/s");
         t.type(L"quiet_min", "10");
     },
     make([](Trigger& c) {
         c.kind = TriggerKind::WhenQuiet;
         c.quiet.cpuPercent = 2.5;
         c.quiet.networkBytesPerSecond = 51200;
         c.quiet.minutes = 10;
     }),
     ""},
    // Ticked, the limit's example could run; the rate typed over it cannot.
    {"RateThatDoesNotReadKeepsWhatRan",
     [](WhenPageTest& t) {
         t.click(L"when_quiet");
         t.click(L"quiet_disk");
         t.type(L"disk_limit", "fast");
     },
     make([](Trigger& c) {
         c.kind = TriggerKind::WhenQuiet;
         c.quiet.diskBytesPerSecond = 1048576;
     }),
     "'fast' is not a disk rate"},
    {"BackToTheCountdownKeepsTheParameters",
     [](WhenPageTest& t) {
         t.click(L"when_away");
         t.type(L"away_min", "12");
         t.click(L"after_time");
     },
     make([](Trigger& c) { c.awayMinutes = 12; }), ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, WhenPageSteps, ::testing::ValuesIn(kPageCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(WhenPageTest, OnlyTheChosenKindsFieldsAreEnabled) {
    click(L"at_clock");
    EXPECT_TRUE(enabled(L"clock_hour"));
    EXPECT_FALSE(enabled(L"away_min"));
    EXPECT_FALSE(enabled(L"program"));
    EXPECT_FALSE(enabled(L"quiet_cpu"));
    click(L"when_quiet");
    EXPECT_FALSE(enabled(L"clock_hour"));
    EXPECT_TRUE(enabled(L"quiet_min"));
    EXPECT_TRUE(enabled(L"quiet_net"));
    EXPECT_FALSE(enabled(L"net_limit")) << "its limit is not ticked";
    click(L"quiet_net");
    EXPECT_TRUE(enabled(L"net_limit"));
}

TEST_F(WhenPageTest, ShowsTheChosenTriggerWhenItComesToTheFront) {
    // A choice that cannot run is on the page when the settings load another trigger.
    click(L"when_ends");
    ASSERT_FALSE(line().empty());
    chosen.kind = TriggerKind::WhenQuiet;
    chosen.quiet.cpuPercent = 5;
    chosen.quiet.diskBytesPerSecond = 1048576;
    chosen.quiet.minutes = 7;
    chosen.processId = 4242;
    page.showChosen();
    EXPECT_TRUE(isChecked(named(L"when_quiet")));
    EXPECT_FALSE(isChecked(named(L"when_ends")));
    EXPECT_EQ(line(), "");
    EXPECT_TRUE(isChecked(named(L"quiet_cpu")));
    EXPECT_EQ(textOf(named(L"cpu_limit")), "5%");
    EXPECT_FALSE(isChecked(named(L"quiet_net")));
    EXPECT_EQ(textOf(named(L"disk_limit")), "1MB/s");
    EXPECT_EQ(textOf(named(L"quiet_min")), "7");
    EXPECT_EQ(textOf(named(L"program")), "4242");
    EXPECT_FALSE(enabled(L"program"));
    EXPECT_EQ(chosen.quiet.minutes, 7) << "showing it changed nothing";
}

TEST_F(WhenPageTest, ListsTheRunningProgramsAnewAndKeepsWhatWasTyped) {
    EXPECT_THAT(listed(), ElementsAre("firefox - Mozilla Firefox", "bash"));
    click(L"when_ends");
    type(L"program", "make");
    EXPECT_EQ(chosen.programName, "make");
    processes.programs = {{300, "make", "make -j8", ""}, {301, "vlc", "vlc", "a film"}};
    click(L"refresh_programs");
    EXPECT_THAT(listed(), ElementsAre("vlc - a film", "make"));
    EXPECT_EQ(textOf(named(L"program")), "make");
    pick(0);
    EXPECT_EQ(chosen.programName, "vlc");
}

} // namespace
} // namespace testing
} // namespace kelvane
