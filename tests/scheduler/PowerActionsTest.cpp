#include "SchedulerFixture.h"

#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

class PowerAction_ : public SchedulerFixture {
protected:
    void fire(PowerAction action) {
        scheduler.checkAction(action);
        scheduler.loadHours(0); // no time left
        scheduler.loadMinutes(0);
        scheduler.startCountdown(StartFrom::Button);
        ticks(1);
    }
};

TEST_F(PowerAction_, CountdownShutDownPowersOffWhereTheQuickOneOnlyShutsDown) {
    fire(PowerAction::ShutDown);
    scheduler.quickAction(PowerAction::ShutDown);
    EXPECT_THAT(power.exits, ElementsAre(PowerRequest{PowerAction::ShutDown, true},
                                         PowerRequest{PowerAction::ShutDown, false}));
}

TEST_F(PowerAction_, EachActionAsksForItself) {
    fire(PowerAction::Reboot);
    scheduler.quickAction(PowerAction::Reboot);
    scheduler.quickAction(PowerAction::LogOff);
    EXPECT_THAT(power.exits,
                ElementsAre(PowerRequest{PowerAction::Reboot}, PowerRequest{PowerAction::Reboot},
                            PowerRequest{PowerAction::LogOff}));
}

TEST_F(PowerAction_, ARefusalIsShownInThePlainBoxAsTheHostTypedIt) {
    power.refusal = PowerPort::Refusal{kPrivilegeRefusedMessage, MessageType::Error};
    fire(PowerAction::Reboot);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kPrivilegeRefusedMessage);
    EXPECT_EQ(messages.shown[0].type, MessageType::Error);
    EXPECT_FALSE(messages.shown[0].skinned);
    EXPECT_FALSE(scheduler.isTicking()); // Fired

    power.refusal = PowerPort::Refusal{"not on this system", MessageType::Warning};
    scheduler.quickAction(PowerAction::Reboot);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].type, MessageType::Warning);
}

TEST_F(PowerAction_, CountdownLogOffClosesBothWindowsEvenWhenRefused) {
    fire(PowerAction::LogOff);
    EXPECT_THAT(power.exits, ElementsAre(PowerRequest{PowerAction::LogOff}));
    EXPECT_THAT(view.calls, ElementsAre("close main"));
    EXPECT_THAT(warnings.calls, ElementsAre("close alert"));

    power.refusal = PowerPort::Refusal{kPrivilegeRefusedMessage, MessageType::Error};
    view.calls.clear();
    fire(PowerAction::LogOff);
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_THAT(view.calls, ElementsAre("close main"));
}

TEST_F(PowerAction_, QuickLogOffLeavesTheProgramOpen) {
    scheduler.quickAction(PowerAction::LogOff);
    EXPECT_THAT(power.exits, ElementsAre(PowerRequest{PowerAction::LogOff}));
    EXPECT_THAT(view.calls, IsEmpty());
    EXPECT_THAT(warnings.calls, IsEmpty());
}

TEST_F(PowerAction_, StandByAsksForTheSuspendAloneAndEndsSilentlyInFired) {
    fire(PowerAction::StandBy);
    fire(PowerAction::StandBy);
    EXPECT_EQ(power.suspends.size(), 2u);
    EXPECT_THAT(power.exits, IsEmpty());
    EXPECT_FALSE(scheduler.isTicking());
    EXPECT_THAT(messages.shown, IsEmpty());
}

TEST_F(PowerAction_, HibernateSuspendsAndLockLeavesTheProgramOpen) {
    fire(PowerAction::Hibernate);
    EXPECT_THAT(power.suspends, ElementsAre(PowerRequest{PowerAction::Hibernate}));
    fire(PowerAction::Lock);
    EXPECT_THAT(power.exits, ElementsAre(PowerRequest{PowerAction::Lock}));
    EXPECT_FALSE(scheduler.isTicking());
    EXPECT_THAT(view.calls, Not(Contains("close main")));
    EXPECT_THAT(messages.shown, IsEmpty());
}

// Where the host says beforehand that it cannot (no hibernation), the countdown does not run.
TEST_F(PowerAction_, ACountdownTheHostRefusesBeforehandDoesNotStart) {
    power.refusalBefore =
        PowerPort::Refusal{"This computer cannot hibernate (no swap).", MessageType::Warning};
    scheduler.checkAction(PowerAction::Hibernate);
    setTime(0, 2);
    scheduler.startCountdown(StartFrom::Button);
    EXPECT_FALSE(scheduler.isRunning());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "This computer cannot hibernate (no swap).");
    ticks(200);
    EXPECT_THAT(power.suspends, IsEmpty());
}

TEST_F(PowerAction_, AfterAStandByEitherStartRunsTheSetTimeAgain) {
    setTime(0, 2);
    fire(PowerAction::StandBy);
    scheduler.startCountdown(StartFrom::Tray);
    ticks(1);
    EXPECT_EQ(scheduler.countdownText(), "00 : 01 : 59");
}

TEST_F(PowerAction_, ALateRefusalIsShownWithTheSystemsReason) {
    fire(PowerAction::ShutDown);
    ASSERT_TRUE(power.failureHandler);
    power.failureHandler("PowerOff", "Operation inhibited by \"backup\"");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].type, MessageType::Error);
    EXPECT_THAT(messages.shown[0].text, ::testing::HasSubstr("PowerOff"));
    EXPECT_THAT(messages.shown[0].text, ::testing::HasSubstr("inhibited by \"backup\""));
}

// The action word, the action label and the time group's caption from the table; the log off
// has two display names.
struct SelectionCase {
    PowerAction action;
    const char* word;
    const char* clicked;
    const char* atStartup;
    const char* group;
};

class Selection : public SchedulerFixture, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(Selection, ClickAndStartUpNameTheActionAsTheTableSays) {
    scheduler.checkAction(PowerAction::StandBy == GetParam().action ? PowerAction::Reboot
                                                                    : PowerAction::StandBy);
    scheduler.checkAction(GetParam().action);
    EXPECT_EQ(scheduler.actionWord(), GetParam().word);
    EXPECT_EQ(scheduler.actionCaption(), GetParam().clicked);
    EXPECT_EQ(scheduler.timeGroupCaption(), GetParam().group);
    scheduler.alignActionWithCheckedRadio();
    EXPECT_EQ(scheduler.actionWord(), GetParam().word);
    EXPECT_EQ(scheduler.actionCaption(), GetParam().atStartup);
    scheduler.shutDownSettingsShown();
    EXPECT_EQ(scheduler.timeGroupCaption(), std::string("Time before ") + GetParam().atStartup);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Selection,
    ::testing::Values(
        SelectionCase{PowerAction::ShutDown, "shutdown", "ShutDown", "ShutDown",
                      "Time before ShutDown"},
        SelectionCase{PowerAction::Reboot, "reboot", "Reboot", "Reboot", "Time before Reboot"},
        SelectionCase{PowerAction::LogOff, "logoff", "Logoff", "LogOff", "Time before LogOff"},
        SelectionCase{PowerAction::StandBy, "standby", "Stand By", "Stand By",
                      "Time before Stand By"},
        SelectionCase{PowerAction::Hibernate, "hibernate", "Hibernate", "Hibernate",
                      "Time before Hibernate"},
        SelectionCase{PowerAction::Lock, "lock", "Lock", "Lock", "Time before Lock"}));

TEST_F(SchedulerFixture, CheckingTheCheckedRadioRunsNoHandler) {
    scheduler.checkAction(PowerAction::LogOff);
    scheduler.alignActionWithCheckedRadio();
    ASSERT_EQ(scheduler.actionCaption(), "LogOff");
    scheduler.checkAction(PowerAction::LogOff);
    EXPECT_EQ(scheduler.actionCaption(), "LogOff") << "the click handler would say Logoff";
}

} // namespace
} // namespace kelvane::testing
