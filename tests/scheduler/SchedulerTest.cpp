#include "SchedulerFixture.h"

#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Countdown : public SchedulerFixture {};

TEST_F(Countdown, FiveMinutesShowEveryOutputAndFireOnTick301) {
    scheduler.startCountdown(StartFrom::Button);
    ticks(1);
    EXPECT_EQ(scheduler.countdownText(), "00 : 04 : 59");
    EXPECT_EQ(scheduler.trayHint(), "00 : 04 : 59");
    EXPECT_EQ(scheduler.applicationTitle(), "shutdown: 00 : 04 : 59");
    EXPECT_EQ(scheduler.windowCaption(), "Time until ShutDown: 00 : 04 : 59");
    ticks(299);
    EXPECT_EQ(scheduler.countdownText(), "00 : 00 : 00");
    EXPECT_THAT(power.exits, IsEmpty());
    ticks(1);
    ASSERT_EQ(power.exits.size(), 1u);
    EXPECT_EQ(power.exits[0], (PowerRequest{PowerAction::ShutDown, true}));
    // Fired: stopped, timer off, the set time reloaded; the texts of the last tick stay.
    EXPECT_EQ(scheduler.state().running, 0);
    EXPECT_FALSE(scheduler.isTicking());
    EXPECT_EQ(scheduler.countdownText(), "<< Timer stopped >>");
    EXPECT_EQ(remaining(), "00 : 05 : 00");
    EXPECT_EQ(scheduler.applicationTitle(), "shutdown: 00 : 00 : 00");
    EXPECT_EQ(scheduler.windowCaption(), "Time until ShutDown: 00 : 00 : 00");
    EXPECT_EQ(scheduler.trayHint(), "00 : 00 : 00");
}

struct LongCase {
    int hours;
    int minutes;
    const char* firstTick;
};

class LongCountdown : public SchedulerFixture, public ::testing::WithParamInterface<LongCase> {};

TEST_P(LongCountdown, BorrowsFromTheHours) {
    setTime(GetParam().hours, GetParam().minutes);
    scheduler.startCountdown(StartFrom::Button);
    ticks(1);
    EXPECT_EQ(scheduler.countdownText(), GetParam().firstTick);
}

INSTANTIATE_TEST_SUITE_P(Hours, LongCountdown,
                         ::testing::Values(LongCase{150, 0, "149 : 59 : 59"},
                                           LongCase{900, 0, "899 : 59 : 59"},
                                           LongCase{2, 1, "02 : 00 : 59"},
                                           LongCase{10, 30, "10 : 29 : 59"}));

TEST_F(Countdown, NothingCountsBeforeAStartAlthoughTheTimerRuns) {
    EXPECT_TRUE(scheduler.isTicking()) << "the tick timer runs from the creation";
    EXPECT_EQ(tickTimer().intervalMs(), 1000u);
    ticks(10);
    EXPECT_EQ(remaining(), "00 : 05 : 00");
    EXPECT_EQ(scheduler.countdownText(), "<< Timer stopped >>");
    EXPECT_EQ(scheduler.windowCaption(), "Kelvane PRO v. 0.8 - K.L.V.");
}

TEST_F(Countdown, PauseKeepsTheRemainingTimeAndStartResumesIt) {
    setTime(0, 4);
    scheduler.startCountdown(StartFrom::Button);
    ticks(50); // 00 : 03 : 10
    scheduler.pauseCountdown();
    EXPECT_EQ(scheduler.countdownText(), "<< Timer stopped >>");
    EXPECT_EQ(scheduler.windowCaption(), "Kelvane PRO v.0.8 - K.L.V.");
    EXPECT_EQ(scheduler.applicationTitle(), "shutdown: 00 : 03 : 10"); // kept
    EXPECT_EQ(scheduler.trayHint(), "00 : 03 : 10");
    ticks(5);
    EXPECT_EQ(remaining(), "00 : 03 : 10");
    scheduler.startCountdown(StartFrom::Tray);
    ticks(1);
    EXPECT_EQ(scheduler.countdownText(), "00 : 03 : 09");
}

TEST_F(Countdown, CancelAfterPauseReloadsTheControlsAndStopsTheSound) {
    setTime(1, 20);
    scheduler.startCountdown(StartFrom::Button);
    ticks(70);
    scheduler.pauseCountdown();
    sound.calls.clear();
    scheduler.cancelCountdown();
    EXPECT_EQ(remaining(), "01 : 20 : 00");
    EXPECT_EQ(scheduler.applicationTitle(), "KLV - Timer Stopped");
    EXPECT_EQ(scheduler.windowCaption(), "Kelvane PRO v.0.8 - K.L.V.");
    EXPECT_EQ(scheduler.countdownText(), "<< Timer stopped >>");
    ASSERT_EQ(sound.calls.size(), 1u);
    EXPECT_FALSE(sound.calls[0].name);
    EXPECT_EQ(sound.calls[0].flags, snd::ASYNC);
}

TEST_F(Countdown, TheIdleTickRestartsFromNowButARunningCountdownsSecondIsLeftAlone) {
    const int startsAtCreation = tickTimer().starts;
    scheduler.restartIdleTick();
    EXPECT_EQ(tickTimer().starts, startsAtCreation + 1);
    EXPECT_EQ(tickTimer().intervalMs(), 1000u);
    ticks(2);
    EXPECT_EQ(scheduler.countdownText(), "<< Timer stopped >>");

    scheduler.startCountdown(StartFrom::Button);
    const int startsWhileRunning = tickTimer().starts;
    scheduler.restartIdleTick();
    EXPECT_EQ(tickTimer().starts, startsWhileRunning);
    ticks(1);
    EXPECT_EQ(scheduler.countdownText(), "00 : 04 : 59");

    scheduler.stopForExit();
    scheduler.restartIdleTick();
    EXPECT_FALSE(scheduler.isTicking()) << "a stopped tick stays stopped";
}

TEST_F(Countdown, StartWhileRunningChangesNothing) {
    scheduler.startCountdown(StartFrom::Button);
    ticks(3);
    scheduler.startCountdown(StartFrom::Button);
    ticks(1);
    EXPECT_EQ(scheduler.countdownText(), "00 : 04 : 56");
}

TEST_F(Countdown, ZeroTimeFiresOnTheFirstTick) {
    scheduler.loadHours(0); // no time left
    scheduler.loadMinutes(0);
    scheduler.startCountdown(StartFrom::Button);
    ticks(1);
    EXPECT_EQ(power.exits.size(), 1u);
}

TEST_F(Countdown, OnlyTheButtonStopsTheSoundAndOnlyTheTrayBringsTheMainPage) {
    scheduler.startCountdown(StartFrom::Tray);
    EXPECT_THAT(sound.calls, IsEmpty());
    EXPECT_THAT(view.calls, ElementsAre("main page"));
    scheduler.pauseCountdown();
    scheduler.startCountdown(StartFrom::Button);
    EXPECT_EQ(sound.calls.size(), 1u);
    EXPECT_EQ(view.calls.size(), 1u);
}

TEST_F(Countdown, ChangingTheTimeWhileRunningRestartsWithZeroSeconds) {
    scheduler.startCountdown(StartFrom::Button);
    ticks(7);
    scheduler.hoursEdit().setValue(2);
    EXPECT_EQ(remaining(), "02 : 05 : 00");
    EXPECT_EQ(scheduler.state().running, 1);
}

TEST_F(Countdown, ANewActionTakesEffectOnTheNextTick) {
    scheduler.startCountdown(StartFrom::Button);
    ticks(1);
    scheduler.checkAction(PowerAction::Reboot);
    ticks(1);
    EXPECT_EQ(scheduler.windowCaption(), "Time until Reboot: 00 : 04 : 58");
    EXPECT_EQ(scheduler.applicationTitle(), "reboot: 00 : 04 : 58");
}

// The state table: each command in each state.
TEST_F(Countdown, StateTable) {
    // Stopped: pause sets only the caption and the label.
    scheduler.pauseCountdown();
    EXPECT_EQ(scheduler.state().running, 0);
    EXPECT_TRUE(scheduler.isTicking());

    // Running -> Fired.
    scheduler.loadHours(0); // no time left
    scheduler.loadMinutes(0);
    scheduler.startCountdown(StartFrom::Button);
    ticks(1);
    EXPECT_FALSE(scheduler.isTicking());

    // Fired: pause changes nothing else, cancel reloads the time but keeps the timer off.
    scheduler.pauseCountdown();
    EXPECT_FALSE(scheduler.isTicking());
    scheduler.cancelCountdown();
    EXPECT_FALSE(scheduler.isTicking());
    EXPECT_EQ(remaining(), "00 : 05 : 00");

    // Fired -> Running: either start enables the timer again and runs the set time.
    scheduler.startCountdown(StartFrom::Tray);
    EXPECT_TRUE(scheduler.isTicking());
    EXPECT_EQ(scheduler.state().running, 1);
    ticks(1);
    EXPECT_EQ(scheduler.countdownText(), "00 : 04 : 59");
}

// --- Keeping the machine awake --------------------------------------------------------

TEST_F(Countdown, KeepsTheMachineAwakeExactlyWhileItRuns) {
    const std::string awake = std::string("keep awake: ") + kKeepAwakeReason;
    scheduler.pauseCountdown(); // not running: nothing to hold, letting go is harmless
    keepAwake.calls.clear();
    scheduler.startCountdown(StartFrom::Button);
    EXPECT_TRUE(keepAwake.held);
    scheduler.pauseCountdown();
    EXPECT_FALSE(keepAwake.held);
    scheduler.startCountdown(StartFrom::Tray);
    scheduler.cancelCountdown();
    EXPECT_FALSE(keepAwake.held);
    scheduler.loadHours(0); // no time left
    scheduler.loadMinutes(0);
    scheduler.startCountdown(StartFrom::Button);
    ticks(1); // performs the action
    EXPECT_FALSE(keepAwake.held);
    scheduler.startCountdown(StartFrom::Button);
    scheduler.stopForExit();
    EXPECT_FALSE(keepAwake.held);
    EXPECT_THAT(keepAwake.calls, ElementsAre(awake, "allow sleep", awake, "allow sleep", awake,
                                             "allow sleep", awake, "allow sleep"));
}

// Our own lock must never hold back our own action: the suspend is asked for only once the
// lock is gone.
TEST_F(Countdown, AStandByWaitsUntilTheLockIsGone) {
    keepAwake.confirmLater = true;
    scheduler.checkAction(PowerAction::StandBy);
    scheduler.loadHours(0); // no time left
    scheduler.loadMinutes(0);
    scheduler.startCountdown(StartFrom::Button);
    ticks(1);
    EXPECT_FALSE(keepAwake.held);
    EXPECT_TRUE(power.suspends.empty());
    keepAwake.confirmRelease();
    EXPECT_EQ(power.suspends.size(), 1u);
}

// --- Warnings at the lead time ------------------------------------------------------

class LeadTime : public SchedulerFixture {
protected:
    void runToEnd() {
        setTime(0, 1);
        scheduler.startCountdown(StartFrom::Button);
        ticks(61);
    }
};

TEST_F(LeadTime, VisualOpensOnTheTickThatShows19AndItsLineCountsDown) {
    setTime(0, 1);
    scheduler.startCountdown(StartFrom::Button);
    ticks(40);
    EXPECT_THAT(warnings.calls, IsEmpty());
    EXPECT_EQ(scheduler.countdownText(), "00 : 00 : 20");
    ticks(1);
    EXPECT_THAT(warnings.calls, ElementsAre("show"));
    EXPECT_EQ(scheduler.countdownText(), "00 : 00 : 19");
    ticks(2);
    EXPECT_THAT(warnings.lines, ElementsAre("Your computer will ShutDown in  19 seconds",
                                            "Your computer will ShutDown in  18 seconds",
                                            "Your computer will ShutDown in  17 seconds"));
    EXPECT_EQ(warnings.calls.size(), 1u);
}

struct KindCase {
    const char* name;
    AlertKind kind;
    const char* call;
};

class WarningKinds : public LeadTime, public ::testing::WithParamInterface<KindCase> {};

TEST_P(WarningKinds, EachKindFiresItsOneWarning) {
    alerts.setKind(GetParam().kind);
    runToEnd();
    EXPECT_THAT(warnings.calls, ElementsAre(GetParam().call));
    EXPECT_EQ(power.exits.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WarningKinds,
                         ::testing::Values(KindCase{"Visual", AlertKind::Visual, "show"},
                                           KindCase{"Audio", AlertKind::Audio, "play"},
                                           KindCase{"VisualAndAudio", AlertKind::VisualAndAudio,
                                                    "show"},
                                           KindCase{"Voice", AlertKind::Voice, "speak"}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(LeadTime, NoneFiresWhileWarnIsOff) {
    for (AlertKind kind :
         {AlertKind::Visual, AlertKind::Audio, AlertKind::VisualAndAudio, AlertKind::Voice}) {
        alerts.setWarningEnabled(false);
        alerts.setKind(kind);
        runToEnd();
    }
    EXPECT_THAT(warnings.calls, IsEmpty());
    EXPECT_EQ(power.exits.size(), 4u);
}

TEST_F(LeadTime, NothingBeforeTheLastMinute) {
    alerts.leadTime().setValue(59);
    setTime(0, 2);
    scheduler.startCountdown(StartFrom::Button);
    ticks(60); // 00 : 01 : 00: 59 seconds past, but one minute left
    EXPECT_THAT(warnings.calls, IsEmpty());
    ticks(2); // 00 : 00 : 59 -> 58
    EXPECT_THAT(warnings.calls, ElementsAre("show"));
}

TEST_F(LeadTime, ALeadTimeThatIsNotANumberWarnsNeverAndTheCountdownGoesOn) {
    alerts.leadTime().setText("");
    runToEnd();
    alerts.leadTime().setText("x1");
    runToEnd();
    EXPECT_THAT(warnings.calls, IsEmpty());
    EXPECT_EQ(power.exits.size(), 2u);
}

TEST_F(LeadTime, TicksDoNotNestInsideWhatATickWaitsFor) {
    alerts.setKind(AlertKind::Voice);
    int nested = 0;
    warnings.whileSpeaking = [&] {
        // The timer keeps firing while the sentence is spoken; those ticks are dropped.
        ticks(3);
        ++nested;
    };
    setTime(0, 1);
    scheduler.startCountdown(StartFrom::Button);
    ticks(41);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(scheduler.countdownText(), "00 : 00 : 19");
}

// While the sentence is spoken the event loop runs, and a command can come from the tray's
// D-Bus menu. The tick goes on from the state that command left.
struct CommandCase {
    const char* name;
    void (*command)(Scheduler&);
    const char* countdown; // the time label after the tick
    const char* remaining;
    bool ticking;
};

void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandsWhileSpeaking : public LeadTime, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandsWhileSpeaking, HoldAfterTheSentence) {
    alerts.setKind(AlertKind::Voice);
    warnings.whileSpeaking = [this] { GetParam().command(scheduler); };
    setTime(0, 1);
    scheduler.startCountdown(StartFrom::Button);
    ticks(41); // the last one speaks
    EXPECT_THAT(warnings.calls, ElementsAre("speak"));
    EXPECT_EQ(scheduler.countdownText(), GetParam().countdown);
    EXPECT_EQ(remaining(), GetParam().remaining);
    EXPECT_EQ(scheduler.isTicking(), GetParam().ticking);
    ticks(30);
    EXPECT_EQ(remaining(), GetParam().remaining);
    EXPECT_TRUE(power.exits.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandsWhileSpeaking,
    ::testing::Values(CommandCase{"Pause", [](Scheduler& s) { s.pauseCountdown(); }, kTimerStopped,
                                  "00 : 00 : 20", true},
                      CommandCase{"Cancel", [](Scheduler& s) { s.cancelCountdown(); },
                                  kTimerStopped, "00 : 01 : 00", true},
                      CommandCase{"ProgramEnds", [](Scheduler& s) { s.stopForExit(); },
                                  "00 : 00 : 20", "00 : 00 : 20", false}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(LeadTime, ASentenceSpokenOutsideATickHoldsTheCountdownToo) {
    scheduler.startCountdown(StartFrom::Button);
    ticks(1);
    warnings.isSpeaking = true; // the voice preview
    ticks(5);
    warnings.isSpeaking = false;
    ticks(1);
    EXPECT_EQ(scheduler.countdownText(), "00 : 04 : 58");
}

TEST_F(LeadTime, ASecondCountdownWarnsAgain) {
    runToEnd();
    scheduler.cancelCountdown();
    runToEnd();
    EXPECT_THAT(warnings.calls, ElementsAre("show", "show"));
}

} // namespace
} // namespace kelvane::testing
