// The "When" page offscreen: what the user picks and types on it goes into the chosen
// trigger at once, and the page shows the chosen trigger again when it comes to the front.

#include "WhenPage.h"

#include "ProcessWatchPort.h"
#include "SpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

// Lists the programs the test gives it; watches nothing.
class ListedPrograms final : public ProcessWatchPort {
public:
    std::vector<RunningProgram> runningPrograms() const override { return programs; }
    Started watchProcess(ProcessId, Ended) override { return {}; }
    Started watchName(const std::string&, Ended) override { return {}; }

    std::vector<RunningProgram> programs{{100, "bash", "bash", ""},
                                         {200, "firefox", "firefox", "Mozilla Firefox"}};
};

// Replaces the text as a user does: all selected, then typed over. A disabled control takes
// no keys.
void typeInto(QWidget* field, const QString& text) {
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// The page over a trigger of its own, as the program shows it first. Public: the cases' steps
// drive it.
class WhenPageTest : public ::testing::Test {
public:
    WhenPageTest() { page.showChosen(); }

    template <typename W> W* named(const char* name) {
        auto* widget = page.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void click(const char* name) { named<QAbstractButton>(name)->click(); }
    void type(const char* name, const char* text) {
        QWidget* field = named<QWidget>(name);
        if (auto* box = qobject_cast<QComboBox*>(field))
            field = box->lineEdit();
        typeInto(field, QString::fromLatin1(text));
    }
    QString line() { return page.statusLine()->text(); }
    QStringList listed() {
        QStringList labels;
        for (int i = 0; i < page.programBox()->count(); ++i)
            labels << page.programBox()->itemText(i);
        return labels;
    }

    ListedPrograms processes;
    Trigger chosen;
    WhenPage page{chosen, &processes};
};

TEST_F(WhenPageTest, NamesEveryControlForTestsAndAssistiveTechnology) {
    for (const char* name :
         {"whengrp", "after_time", "at_clock", "when_away", "when_ends", "when_quiet", "clock_hour",
          "clock_minute", "away_min", "program", "refresh_programs", "quiet_cpu", "cpu_limit",
          "quiet_net", "net_limit", "quiet_disk", "disk_limit", "quiet_min"}) {
        const QWidget* control = named<QWidget>(name);
        ASSERT_NE(control, nullptr);
        EXPECT_FALSE(control->accessibleName().isEmpty()) << name;
    }
    EXPECT_EQ(page.kindRadio(TriggerKind::WhenAway)->accessibleName(), "when I have been away for");
    EXPECT_EQ(page.clockHourEdit()->accessibleName(), "Clock hour");
    EXPECT_EQ(page.programBox()->lineEdit()->accessibleName(), "Program");
    EXPECT_EQ(named<QLabel>("when_status"), page.statusLine());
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
        EXPECT_THAT(line().toStdString(), HasSubstr(GetParam().line));
}

const PageCase kPageCases[] = {
    {"ClockTime",
     [](WhenPageTest& t) {
         t.click("at_clock");
         t.type("clock_hour", "23");
         t.type("clock_minute", "5");
     },
     make([](Trigger& c) {
         c.kind = TriggerKind::AtClockTime;
         c.clockHour = 23;
         c.clockMinute = 5;
     }),
     ""},
    {"Away",
     [](WhenPageTest& t) {
         t.click("when_away");
         t.type("away_min", "45");
     },
     make([](Trigger& c) {
         c.kind = TriggerKind::WhenAway;
         c.awayMinutes = 45;
     }),
     ""},
    // Entry 0: the program with a window.
    {"ProgramFromTheList",
     [](WhenPageTest& t) {
         t.click("when_ends");
         t.page.programBox()->setCurrentIndex(0);
     },
     make([](Trigger& c) {
         c.kind = TriggerKind::WhenProgramEnds;
         c.programName = "firefox";
     }),
     ""},
    {"TypedProcessId",
     [](WhenPageTest& t) {
         t.click("when_ends");
         t.type("program", "4242");
     },
     make([](Trigger& c) {
         c.kind = TriggerKind::WhenProgramEnds;
         c.processId = 4242;
     }),
     ""},
    {"NoProgramKeepsTheCountdown",
     [](WhenPageTest& t) { t.click("when_ends"); },
     {},
     "Choose a program"},
    {"QuietLimits",
     [](WhenPageTest& t) {
         t.click("when_quiet");
         t.click("quiet_cpu");
         t.type("cpu_limit", "2.5%");
         t.click("quiet_net");
         t.type("net_limit", "50KB/s");
         t.type("quiet_min", "10");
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
         t.click("when_quiet");
         t.click("quiet_disk");
         t.type("disk_limit", "fast");
     },
     make([](Trigger& c) {
         c.kind = TriggerKind::WhenQuiet;
         c.quiet.diskBytesPerSecond = 1048576;
     }),
     "'fast' is not a disk rate"},
    // The clock time chosen, the minutes away cannot be typed.
    {"OnlyTheChosenKindsFieldsTakeInput",
     [](WhenPageTest& t) {
         t.click("at_clock");
         t.type("away_min", "99");
         t.type("program", "vlc");
         t.click("quiet_cpu");
     },
     make([](Trigger& c) { c.kind = TriggerKind::AtClockTime; }), ""},
    {"BackToTheCountdownKeepsTheParameters",
     [](WhenPageTest& t) {
         t.click("when_away");
         t.type("away_min", "12");
         t.click("after_time");
     },
     make([](Trigger& c) { c.awayMinutes = 12; }), ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, WhenPageSteps, ::testing::ValuesIn(kPageCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(WhenPageTest, ShowsTheChosenTriggerWhenItComesToTheFront) {
    // A choice that cannot run is on the page when the settings load another trigger.
    click("when_ends");
    ASSERT_FALSE(line().isEmpty());
    chosen.kind = TriggerKind::WhenQuiet;
    chosen.quiet.cpuPercent = 5;
    chosen.quiet.diskBytesPerSecond = 1048576;
    chosen.quiet.minutes = 7;
    chosen.processId = 4242;
    page.showChosen();
    EXPECT_TRUE(page.kindRadio(TriggerKind::WhenQuiet)->isChecked());
    EXPECT_EQ(line(), "");
    EXPECT_TRUE(page.cpuBox()->isChecked());
    EXPECT_EQ(page.cpuEdit()->text(), "5%");
    EXPECT_FALSE(page.networkBox()->isChecked());
    EXPECT_FALSE(page.networkEdit()->isEnabled()) << "its limit is not set";
    EXPECT_EQ(page.diskEdit()->text(), "1MB/s");
    EXPECT_EQ(page.quietMinutesEdit()->text(), "7");
    EXPECT_EQ(page.programBox()->currentText(), "4242");
    EXPECT_FALSE(page.programBox()->isEnabled());
    EXPECT_FALSE(page.clockHourEdit()->isEnabled());
    EXPECT_TRUE(page.quietMinutesEdit()->isEnabled());
    EXPECT_EQ(chosen.quiet.minutes, 7) << "showing it changed nothing";
}

TEST_F(WhenPageTest, ListsTheRunningProgramsAnewAndKeepsWhatWasTyped) {
    EXPECT_THAT(listed(), ElementsAre("firefox - Mozilla Firefox", "bash"));
    click("when_ends");
    type("program", "make");
    processes.programs = {{300, "make", "make -j8", ""}, {301, "vlc", "vlc", "a film"}};
    click("refresh_programs");
    EXPECT_THAT(listed(), ElementsAre("vlc - a film", "make"));
    EXPECT_EQ(page.programBox()->currentText(), "make");
    page.programBox()->setCurrentIndex(0);
    EXPECT_EQ(chosen.programName, "vlc");
}

TEST(WhenPageAlone, WithoutAProcessListANameMayStillBeTyped) {
    Trigger chosen;
    WhenPage page(chosen, nullptr);
    page.showChosen();
    EXPECT_EQ(page.programBox()->count(), 0);
    page.kindRadio(TriggerKind::WhenProgramEnds)->click();
    typeInto(page.programBox()->lineEdit(), QStringLiteral("rsync"));
    EXPECT_EQ(chosen.kind, TriggerKind::WhenProgramEnds);
    EXPECT_EQ(chosen.programName, "rsync");
}

} // namespace
} // namespace testing
} // namespace kelvane
