#include "TriggerWait.h"

#include "FakeTickCount.h"
#include "IdlePort.h"
#include "LoadPort.h"
#include "NextClockTime.h"
#include "ProcessWatchPort.h"
#include "SchedulerFixture.h"
#include "TimeZonePort.h"

#include <deque>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class Utc final : public TimeZonePort {
public:
    std::int32_t utcOffsetAt(std::int64_t) override { return 0; }
};

// A wall clock the test sets, in seconds since 1970.
class WallClock final : public ClockPort {
public:
    std::int64_t now = 1'800'000'000; // 2027-01-15 08:00:00 UTC
    CalendarTime utcNow() override {
        std::int64_t days = now / 86400;
        const std::int64_t second = now % 86400;
        // 2027-01-15 is day 20833; the tests stay within that month.
        CalendarTime time{2027,
                          1,
                          15 + static_cast<int>(days - 20833),
                          static_cast<int>(second / 3600),
                          static_cast<int>(second / 60 % 60),
                          static_cast<int>(second % 60),
                          0};
        return time;
    }
    CalendarTime localNow() override { return utcNow(); }
    void stepClock(std::int64_t, SetDone) override {}
};

// Answers each question when the test says, with the idle time it then has.
class FakeIdle final : public IdlePort {
public:
    void askIdleTime(Answer answer) override { questions.push_back(std::move(answer)); }
    void answerAll(std::optional<std::uint64_t> idleMs) {
        auto waiting = std::move(questions);
        questions.clear();
        for (auto& answer : waiting)
            answer({idleMs, "test"});
    }
    std::vector<Answer> questions;
};

class FakeWatch final : public ProcessWatch {
public:
    explicit FakeWatch(bool& alive)
        : m_alive(alive) {
        m_alive = true;
    }
    ~FakeWatch() override { m_alive = false; }
    std::vector<ProcessId> watchedProcesses() const override { return {42}; }

private:
    bool& m_alive;
};

class FakeProcesses final : public ProcessWatchPort {
public:
    std::vector<RunningProgram> runningPrograms() const override { return {}; }
    Started watchProcess(ProcessId pid, Ended then) override {
        watched.push_back(std::to_string(pid));
        return begin(std::move(then));
    }
    Started watchName(const std::string& name, Ended then) override {
        watched.push_back(name);
        return begin(std::move(then));
    }
    Started begin(Ended then) {
        if (!runs)
            return {nullptr, WatchFailure::NoSuchProcess, "no program firefox runs"};
        ended = std::move(then);
        return {std::make_unique<FakeWatch>(watching), WatchFailure::None, {}};
    }
    bool runs = true;
    bool watching = false;
    std::vector<std::string> watched;
    Ended ended;
};

class FakeLoad final : public LoadPort {
public:
    LoadCounters readCounters() override {
        ++reads;
        busy += busyPerRead;
        total += 100;
        return {CpuTimes{busy, total}, network += networkPerRead, disk};
    }
    int reads = 0;
    std::uint64_t busy = 0, total = 0, busyPerRead = 2, network = 0, networkPerRead = 0, disk = 0;
};

class TriggerWaitTest : public SchedulerFixture {
protected:
    TriggerWaitTest() {
        scheduler.setTriggers(&wait);
        scheduler.checkAction(PowerAction::ShutDown);
        alerts.setWarningEnabled(true);
        alerts.leadTime().setValue(20);
    }

    // The wait's poll timer (the tick timer is the first).
    FakeTimer& pollTimer() { return timers.timer(1); }
    void polls(int count) { pollTimer().fire(count); }

    Trigger away(int minutes) {
        Trigger trigger;
        trigger.kind = TriggerKind::WhenAway;
        trigger.awayMinutes = minutes;
        return trigger;
    }

    Utc zone;
    WallClock clock;
    FakeTickCount tickCount;
    FakeIdle idle;
    FakeProcesses processes;
    FakeLoad load;
    TriggerWait wait{scheduler,
                     TriggerSources{clock, zone, tickCount, timers, messages,
                                    [this] { return &idle; }, [this] { return &processes; },
                                    [this] { return &load; }}};
};

TEST_F(TriggerWaitTest, AwayWaitsShowingHowLongAndThenWarnsAndActs) {
    ASSERT_FALSE(wait.start(away(30)));
    EXPECT_TRUE(scheduler.isWaiting());
    idle.answerAll(12 * 60'000 + 5'000);
    EXPECT_EQ(scheduler.countdownText(), "idle 12 of 30 min");
    EXPECT_EQ(scheduler.trayHint(), "ShutDown: idle 12 of 30 min");
    EXPECT_EQ(scheduler.windowCaption(), "Waiting to ShutDown: idle 12 of 30 min");
    ticks(100);
    EXPECT_THAT(power.exits, IsEmpty()) << "the countdown's tick does nothing while it waits";

    polls(1);
    idle.answerAll(30 * 60'000);
    EXPECT_FALSE(scheduler.isWaiting());
    EXPECT_THAT(warnings.calls, ElementsAre("show")) << "the warning at once, with its lead time";
    EXPECT_EQ(scheduler.countdownText(), "00 : 00 : 19");
    ticks(20);
    EXPECT_THAT(power.exits, ElementsAre(PowerRequest{PowerAction::ShutDown}));
    EXPECT_FALSE(pollTimer().isActive()) << "nothing is asked once the trigger has been met";
}

TEST_F(TriggerWaitTest, InputSetsTheAwayTimeBackAndALateAnswerCountsNoMore) {
    ASSERT_FALSE(wait.start(away(5)));
    idle.answerAll(4 * 60'000);
    polls(1);
    idle.answerAll(1'000); // a key was pressed
    EXPECT_EQ(scheduler.countdownText(), "idle 0 of 5 min");
    polls(1);
    scheduler.cancelTimer();
    idle.answerAll(10 * 60'000); // answered after the cancel
    EXPECT_FALSE(scheduler.isWaiting());
    EXPECT_THAT(warnings.calls, ElementsAre("close alert"));
    EXPECT_THAT(power.exits, IsEmpty());
    EXPECT_FALSE(pollTimer().isActive());
}

TEST_F(TriggerWaitTest, WithoutAWarningTheMetTriggerActsAtOnce) {
    alerts.setWarningEnabled(false);
    ASSERT_FALSE(wait.start(away(1)));
    idle.answerAll(60'000);
    EXPECT_THAT(power.exits, ElementsAre(PowerRequest{PowerAction::ShutDown}));
    EXPECT_THAT(warnings.calls, IsEmpty());
}

TEST_F(TriggerWaitTest, AProgramsEndActsAndAProgramThatDoesNotRunIsSaid) {
    Trigger ends;
    ends.kind = TriggerKind::WhenProgramEnds;
    ends.programName = "firefox";
    processes.runs = false;
    EXPECT_EQ(wait.start(ends), "no program firefox runs");
    EXPECT_FALSE(scheduler.isWaiting());

    processes.runs = true;
    ASSERT_FALSE(wait.start(ends));
    EXPECT_EQ(scheduler.countdownText(), "waiting for firefox to end");
    EXPECT_FALSE(pollTimer().isActive()) << "the system tells of the end: nothing is polled";
    processes.ended();
    EXPECT_FALSE(processes.watching);
    EXPECT_THAT(warnings.calls, ElementsAre("show"));
    ticks(21);
    EXPECT_THAT(power.exits, ElementsAre(PowerRequest{PowerAction::ShutDown}));
}

TEST_F(TriggerWaitTest, QuietCountsOnlyWhileItWaitsAndALoudMomentStartsOver) {
    Trigger quiet;
    quiet.kind = TriggerKind::WhenQuiet;
    quiet.quiet.cpuPercent = 5;
    quiet.quiet.minutes = 1;
    ASSERT_FALSE(wait.start(quiet));
    for (int i = 0; i < 20; ++i) {
        tickCount.ticks += TriggerWait::kPollMs;
        polls(1);
    }
    EXPECT_THAT(scheduler.countdownText(), HasSubstr("quiet 0 of 1 min: CPU 2 %"));
    load.busyPerRead = 50; // a build starts
    tickCount.ticks += TriggerWait::kPollMs;
    polls(1);
    load.busyPerRead = 1;
    for (int i = 0; i < 29; ++i) {
        tickCount.ticks += TriggerWait::kPollMs;
        polls(1);
    }
    EXPECT_TRUE(scheduler.isWaiting()) << "58 quiet seconds since the load";
    tickCount.ticks += 2 * TriggerWait::kPollMs;
    polls(1);
    EXPECT_FALSE(scheduler.isWaiting());
    EXPECT_THAT(warnings.calls, ElementsAre("show"));
    const int reads = load.reads;
    polls(5);
    EXPECT_EQ(load.reads, reads) << "the load is read only while the trigger waits";
}

TEST_F(TriggerWaitTest, AClockTimeThatPassedWhileTheMachineSleptComesAtOnceWithItsWarning) {
    Trigger at;
    at.kind = TriggerKind::AtClockTime;
    at.clockHour = 9;
    at.clockMinute = 0;
    ASSERT_FALSE(wait.start(at));
    EXPECT_EQ(scheduler.secondsLeft(), 3600u);
    clock.now += 10;
    ticks(10);
    polls(1);
    EXPECT_EQ(scheduler.secondsLeft(), 3590u) << "in step with the wall clock: left alone";

    clock.now += 7200; // asleep from 08:00:10 to 10:00:10
    polls(1);
    EXPECT_THAT(warnings.calls, ElementsAre("show"));
    ticks(20);
    EXPECT_THAT(power.exits, ElementsAre(PowerRequest{PowerAction::ShutDown}));
}

TEST_F(TriggerWaitTest, AClockTimeIsSetAgainWhenTheWallClockMovedAhead) {
    Trigger at;
    at.kind = TriggerKind::AtClockTime;
    at.clockHour = 9;
    ASSERT_FALSE(wait.start(at));
    clock.now += 1800; // slept half an hour
    polls(1);
    EXPECT_EQ(scheduler.secondsLeft(), 1800u);
    EXPECT_THAT(warnings.calls, IsEmpty());
    EXPECT_TRUE(scheduler.isRunning());
}

// The window's and the tray's start take the chosen trigger; a countdown is one too.
TEST_F(TriggerWaitTest, AStartFromTheWindowWaitsForTheChosenTrigger) {
    scheduler.startCountdown(StartFrom::Button);
    EXPECT_TRUE(scheduler.isRunning()) << "the countdown, by default";
    wait.choose(away(10));
    scheduler.startCountdown(StartFrom::Tray);
    EXPECT_FALSE(scheduler.isRunning());
    EXPECT_TRUE(scheduler.isWaiting());
    EXPECT_EQ(scheduler.countdownText(), "idle 0 of 10 min");
    EXPECT_FALSE(idle.questions.empty());
}

TEST_F(TriggerWaitTest, ATriggerWithoutItsSourceSaysSoInTheBox) {
    TriggerWait bare{scheduler, TriggerSources{clock, zone, tickCount, timers, messages}};
    scheduler.setTriggers(&bare);
    bare.choose(away(10));
    scheduler.startCountdown(StartFrom::Button);
    EXPECT_FALSE(scheduler.isWaiting());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_THAT(messages.shown[0].text, HasSubstr("how long you have been away"));
}

} // namespace
} // namespace kelvane::testing
