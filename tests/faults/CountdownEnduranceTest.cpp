#include "SchedulerFixture.h"

#include <gmock/gmock.h>

// The countdown driven as far as it goes, on the fake timer: its longest time run to the end,
// and start, pause and cancel over and over. The memory it takes meanwhile is measured in
// bench/CountdownMemoryBench.cpp; the sanitizer run of these cases finds what it leaks.

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CountdownEndurance : public SchedulerFixture {
protected:
    int secondsLeft() const {
        const SchedulerState& s = scheduler.state();
        return s.hoursLeft * 3600 + s.minutesLeft * 60 + s.secondsLeft;
    }
};

TEST_F(CountdownEndurance, NineHundredHoursEndOnTheirLastTick) {
    constexpr int kSeconds = 900 * 3600;
    setTime(900, 0);
    scheduler.startCountdown(StartFrom::Button);
    ticks(1);
    ASSERT_EQ(scheduler.countdownText(), "899 : 59 : 59");
    for (int tick = 2; tick <= kSeconds; ++tick) {
        ticks(1);
        // Every tick takes exactly one second off, whatever it borrows from.
        if (secondsLeft() != kSeconds - tick)
            FAIL() << "tick " << tick << " left " << remaining();
    }
    EXPECT_EQ(scheduler.countdownText(), "00 : 00 : 00");
    EXPECT_EQ(scheduler.windowCaption(), "Time until ShutDown: 00 : 00 : 00");
    EXPECT_THAT(power.exits, IsEmpty()) << "the action before its tick";
    EXPECT_THAT(warnings.calls, ElementsAre("show")) << "the warning at 00 : 00 : 20 only";

    ticks(1);
    ASSERT_EQ(power.exits.size(), 1u);
    EXPECT_EQ(power.exits[0], (PowerRequest{PowerAction::ShutDown, true}));
    EXPECT_FALSE(scheduler.isTicking());
    EXPECT_EQ(remaining(), "900 : 00 : 00") << "the set time, for the next start";
    ticks(5);
    EXPECT_EQ(power.exits.size(), 1u);
}

TEST_F(CountdownEndurance, TenThousandStartPauseCancelCyclesLeaveItAsNew) {
    setTime(0, 5);
    for (int cycle = 0; cycle < 10000; ++cycle) {
        scheduler.startCountdown(cycle % 2 == 0 ? StartFrom::Button : StartFrom::Tray);
        ticks(1);
        scheduler.pauseCountdown();
        ticks(1);
        scheduler.startCountdown(StartFrom::Button);
        ticks(1);
        if (remaining() != "00 : 04 : 58")
            FAIL() << "cycle " << cycle << ": " << remaining() << " after two running ticks";
        scheduler.cancelCountdown();
        ticks(1);
        if (remaining() != "00 : 05 : 00" || scheduler.countdownText() != "<< Timer stopped >>")
            FAIL() << "cycle " << cycle << ": " << remaining() << " after the cancel";
    }
    EXPECT_FALSE(keepAwake.held);
    EXPECT_THAT(power.exits, IsEmpty());
    EXPECT_EQ(scheduler.applicationTitle(), "KLV - Timer Stopped");

    // The next countdown runs as the first one would.
    scheduler.startCountdown(StartFrom::Button);
    ticks(300);
    EXPECT_EQ(scheduler.countdownText(), "00 : 00 : 00");
    EXPECT_THAT(power.exits, IsEmpty());
    ticks(1);
    EXPECT_EQ(power.exits.size(), 1u);
}

} // namespace
} // namespace kelvane::testing
