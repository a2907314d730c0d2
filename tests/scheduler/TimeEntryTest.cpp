#include "SchedulerFixture.h"

namespace kelvane::testing {
namespace {

class TimeEntry : public SchedulerFixture {
protected:
    void stepMinute(int steps) { scheduler.minutesEdit().stepBy(steps); }
    void stepHour(int steps) { scheduler.hoursEdit().stepBy(steps); }
    const std::string& hourText() { return scheduler.hoursEdit().text(); }
    const std::string& minuteText() { return scheduler.minutesEdit().text(); }
};

TEST_F(TimeEntry, StartUpShowsTwoDigits) {
    EXPECT_EQ(hourText(), "00");
    EXPECT_EQ(minuteText(), "05");
}

TEST_F(TimeEntry, MinuteRollsFrom59IntoTheNextHour) {
    setTime(3, 59);
    stepMinute(1);
    EXPECT_EQ(scheduler.hoursEdit().value(), 4);
    EXPECT_EQ(scheduler.minutesEdit().value(), 0);
    EXPECT_EQ(hourText(), "04");
    EXPECT_EQ(minuteText(), "00");
    EXPECT_EQ(remaining(), "04 : 00 : 00");
}

TEST_F(TimeEntry, At900HoursTheHourStaysAndTheMinutesBecomeZero) {
    setTime(900, 59);
    stepMinute(1);
    EXPECT_EQ(scheduler.hoursEdit().value(), 900);
    EXPECT_EQ(scheduler.minutesEdit().value(), 0);
    EXPECT_EQ(remaining(), "900 : 00 : 00");
}

TEST_F(TimeEntry, TheMinuteCannotGoBelowOneWhileTheHoursAreZero) {
    setTime(0, 1);
    stepMinute(-1);
    EXPECT_EQ(scheduler.minutesEdit().value(), 1);

    stepHour(1);
    stepMinute(-1);
    EXPECT_EQ(scheduler.minutesEdit().value(), 0);

    stepHour(-1); // back to 0 hours with 0 minutes
    EXPECT_EQ(scheduler.minutesEdit().value(), 1);
    EXPECT_EQ(minuteText(), "01");
    EXPECT_EQ(remaining(), "00 : 01 : 00");
}

TEST_F(TimeEntry, LeadingZeroOnlyBelowTen) {
    setTime(12, 30);
    EXPECT_EQ(hourText(), "12");
    EXPECT_EQ(minuteText(), "30");
    setTime(150, 7);
    EXPECT_EQ(hourText(), "150");
    EXPECT_EQ(minuteText(), "07");
}

TEST_F(TimeEntry, AnEmptyHourTextSurvivesTheChangeUntilTheEditorIsLeft) {
    // The settings load sets the text straight from the file; a missing Hour is empty.
    scheduler.hoursEdit().setText("");
    EXPECT_EQ(hourText(), "");
    EXPECT_FALSE(scheduler.hoursEdit().textAsInt());
    scheduler.hoursEditLeft();
    EXPECT_EQ(hourText(), "00");
}

TEST_F(TimeEntry, LeavingAnEmptyMinuteGivesOneOrZeroAfterTheHours) {
    scheduler.minutesEdit().setText("");
    scheduler.minutesEditLeft();
    EXPECT_EQ(minuteText(), "01");

    scheduler.hoursEdit().setValue(2);
    scheduler.minutesEdit().setText("");
    scheduler.minutesEditLeft();
    EXPECT_EQ(minuteText(), "00");
}

TEST_F(TimeEntry, LoadedTextsAreClampedAndReloadTheCountdown) {
    scheduler.hoursEdit().setText("0");
    scheduler.minutesEdit().setText("3");
    EXPECT_EQ(minuteText(), "03");
    EXPECT_EQ(remaining(), "00 : 03 : 00");
    scheduler.hoursEdit().setText("1200");
    EXPECT_EQ(hourText(), "900");
}

} // namespace
} // namespace kelvane::testing
