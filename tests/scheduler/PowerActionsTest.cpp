#include "SchedulerFixture.h"

#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kPrivilegeMessage =
    "Unable to modify security rights for shutdown privileges.";
constexpr const char* kPlatformMessage =
    "Sorry... this program is for Win 9X/ME/2K/XP only !\rThis will not work on other OS !";

class PowerAction_ : public SchedulerFixture {
protected:
    void fire(PowerAction action) {
        scheduler.checkAction(action);
        scheduler.state() = SchedulerState{};
        scheduler.startCountdown(StartFrom::Button);
        ticks(1);
    }
    std::vector<std::uint32_t> exitFlags() const {
        std::vector<std::uint32_t> flags;
        for (const auto& exit : power.exits)
            flags.push_back(exit.flags);
        return flags;
    }
};

TEST_F(PowerAction_, CountdownShutDownPowersOffWhereTheQuickOneOnlyShutsDown) {
    fire(PowerAction::ShutDown);
    scheduler.quickShutDown();
    EXPECT_THAT(exitFlags(), ElementsAre(9u, 1u));
}

TEST_F(PowerAction_, EachActionPassesItsFlagsWithReason4) {
    fire(PowerAction::Reboot);
    scheduler.quickReboot();
    scheduler.quickLogOff();
    EXPECT_THAT(exitFlags(), ElementsAre(2u, 2u, 0u));
    for (const auto& exit : power.exits)
        EXPECT_EQ(exit.reason, 4u);
}

TEST_F(PowerAction_, ThePrivilegeIsAskedBeforeEveryExitOnNtOnly) {
    scheduler.quickShutDown();
    scheduler.quickReboot();
    EXPECT_THAT(power.privilegeRequests, ElementsAre(1u, 2u));
    power.platform = 1;
    power.privilegeRequests.clear();
    scheduler.quickShutDown();
    EXPECT_THAT(power.privilegeRequests, IsEmpty());
    EXPECT_EQ(power.exits.size(), 3u);
}

TEST_F(PowerAction_, AnRefusedPrivilegeShowsTheErrorAndAsksNoExit) {
    power.privilegeGranted = false;
    fire(PowerAction::Reboot);
    EXPECT_THAT(power.exits, IsEmpty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kPrivilegeMessage);
    EXPECT_EQ(messages.shown[0].type, MessageType::Error);
    EXPECT_FALSE(messages.shown[0].skinned);
    EXPECT_FALSE(scheduler.isTicking()); // Fired
}

struct PlatformCase {
    std::uint32_t platformId;
    int exits;
    int queries; // osPlatform once on NT, twice otherwise
};

class Platforms : public PowerAction_, public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(Platforms, OnlyTheTwoKnownFamiliesExit) {
    power.platform = GetParam().platformId;
    scheduler.quickReboot();
    EXPECT_EQ(static_cast<int>(power.exits.size()), GetParam().exits);
    EXPECT_EQ(power.platformQueries, GetParam().queries);
    if (GetParam().exits == 0) {
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, kPlatformMessage);
        EXPECT_EQ(messages.shown[0].type, MessageType::Warning);
    }
}

INSTANTIATE_TEST_SUITE_P(Families, Platforms,
                         ::testing::Values(PlatformCase{2, 1, 1}, PlatformCase{1, 1, 2},
                                           PlatformCase{3, 0, 2}, PlatformCase{0, 0, 2},
                                           // only the low 16 bits count
                                           PlatformCase{0x10002, 1, 1}));

TEST_F(PowerAction_, CountdownLogOffClosesBothWindowsEvenWhenRefused) {
    fire(PowerAction::LogOff);
    EXPECT_THAT(exitFlags(), ElementsAre(0u));
    EXPECT_THAT(view.calls, ElementsAre("close main"));
    EXPECT_THAT(warnings.calls, ElementsAre("close alert"));

    power.platform = 3;
    view.calls.clear();
    fire(PowerAction::LogOff);
    EXPECT_EQ(power.exits.size(), 1u);
    EXPECT_THAT(view.calls, ElementsAre("close main"));
}

TEST_F(PowerAction_, QuickLogOffLeavesTheProgramOpen) {
    scheduler.quickLogOff();
    EXPECT_THAT(exitFlags(), ElementsAre(0u));
    EXPECT_THAT(view.calls, IsEmpty());
    EXPECT_THAT(warnings.calls, IsEmpty());
}

TEST_F(PowerAction_, StandByPassesThreeFalsesAndReusesTheCachedEntry) {
    fire(PowerAction::StandBy);
    fire(PowerAction::StandBy);
    EXPECT_THAT(power.lookups, ElementsAre("POWRPROF.dll!SetSuspendState"));
    ASSERT_EQ(power.suspends.size(), 2u);
    EXPECT_EQ(power.suspends[0].hibernate, 0);
    EXPECT_EQ(power.suspends[0].forceCritical, 0);
    EXPECT_EQ(power.suspends[0].disableWakeEvent, 0);
    EXPECT_THAT(power.privilegeRequests, IsEmpty());
    EXPECT_THAT(power.exits, IsEmpty());
}

TEST_F(PowerAction_, AMissingSuspendEntryEndsSilentlyInFiredAndIsLookedUpAgain) {
    power.suspendAvailable = false;
    fire(PowerAction::StandBy);
    EXPECT_FALSE(scheduler.isTicking());
    EXPECT_THAT(messages.shown, IsEmpty());
    power.suspendAvailable = true;
    fire(PowerAction::StandBy);
    EXPECT_EQ(power.lookups.size(), 2u);
    EXPECT_EQ(power.suspends.size(), 1u);
}

TEST_F(PowerAction_, SuspendStateTrueIsAllBitsSetAndTheResultIsReported) {
    EXPECT_TRUE(actions.setSuspendState(true, true, false));
    EXPECT_EQ(power.suspends[0].hibernate, -1);
    EXPECT_EQ(power.suspends[0].forceCritical, -1);
    EXPECT_EQ(power.suspends[0].disableWakeEvent, 0);
    power.suspendResult = 0;
    EXPECT_FALSE(actions.setSuspendState(false, false, false));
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
                      "Time before Stand By"}));

TEST_F(SchedulerFixture, CheckingTheCheckedRadioRunsNoHandler) {
    scheduler.checkAction(PowerAction::LogOff);
    scheduler.alignActionWithCheckedRadio();
    ASSERT_EQ(scheduler.actionCaption(), "LogOff");
    scheduler.checkAction(PowerAction::LogOff);
    EXPECT_EQ(scheduler.actionCaption(), "LogOff") << "the click handler would say Logoff";
}

} // namespace
} // namespace kelvane::testing
