#include "CommandRunner.h"

#include "CommandDesk.h"
#include "SchedulerRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
using Kind = InstanceCommand::Kind;

class RecordingWarnings final : public WarningHooks {
public:
    void showAlertWindow() override { open = true; }
    void playAlertSound() override {}
    void speakWarning(const ActionRow&) override {}
    bool speaking() const override { return false; }
    bool alertWindowShowing() const override { return open; }
    void setAlertLine(const std::string&) override {}
    void closeAlertWindow() override { open = false; }
    bool open = false;
};

class RecordingHooks final : public CommandHooks {
public:
    void showMainWindow(const std::string& activationToken) override {
        ++shown;
        tokens.push_back(activationToken);
    }
    std::uint32_t secondsUntil(int hour, int minute) override {
        asked.push_back(std::to_string(hour) + ":" + std::to_string(minute));
        return untilThen;
    }
    std::optional<std::string> waitFor(const Trigger& trigger) override {
        triggers.push_back(trigger);
        return refusal;
    }
    int shown = 0;
    std::vector<Trigger> triggers;
    std::optional<std::string> refusal;
    std::vector<std::string> tokens;
    std::uint32_t untilThen = 0;
    std::vector<std::string> asked;
};

class Commands : public ::testing::Test {
protected:
    void SetUp() override {
        rig.scheduler.setWarnings(&warnings);
        rig.runCreationSteps();
        desk.open(runner);
    }

    // A command as it comes in from a later start or a script: read at the desk, then run.
    InstanceReply run(const InstanceCommand& wire) {
        InstanceReply answered;
        desk.receive(wire, [&answered](const InstanceReply& reply) { answered = reply; });
        return answered;
    }
    InstanceReply start(const char* action, const char* time = "") {
        return run({Kind::Start, action, time});
    }
    std::string left() const { return formatCountdown(rig.scheduler.state()); }
    std::string edits() {
        return rig.scheduler.hoursEdit().text() + ":" + rig.scheduler.minutesEdit().text();
    }

    SchedulerRig rig;
    RecordingWarnings warnings;
    RecordingHooks hooks;
    CommandRunner runner{rig.scheduler, hooks};
    CommandDesk desk;
};

TEST_F(Commands, AStartWithALengthSetsTheEditsAndCountsDownToTheAction) {
    const InstanceReply reply = start("reboot", "1h30m");
    EXPECT_EQ(reply.error, "");
    EXPECT_TRUE(reply.running);
    EXPECT_EQ(reply.action, "reboot");
    EXPECT_EQ(reply.secondsLeft, 5400u);
    EXPECT_EQ(rig.scheduler.checkedAction(), PowerAction::Reboot);
    EXPECT_EQ(rig.scheduler.actionCaption(), "Reboot");
    EXPECT_EQ(edits(), "01:30");
    rig.ticks(1);
    EXPECT_EQ(rig.scheduler.countdownText(), "01 : 29 : 59");
    EXPECT_EQ(rig.scheduler.applicationTitle(), "reboot: 01 : 29 : 59");
}

// The hours are set first: at 0 hours the minute edit refuses the 0 of a whole-hour length
// and would show 02:01.
TEST_F(Commands, LengthsOneAfterAnotherLeaveTheEditsAsGiven) {
    start("shutdown", "3h");
    EXPECT_EQ(left(), "03 : 00 : 00");
    start("shutdown", "45m");
    EXPECT_EQ(left(), "00 : 45 : 00");
    EXPECT_EQ(edits(), "00:45");
    start("shutdown", "2h");
    EXPECT_EQ(left(), "02 : 00 : 00");
    EXPECT_EQ(edits(), "02:00");
}

TEST_F(Commands, AClockTimeCountsToTheSecond) {
    hooks.untilThen = 4785; // 1 h 19 min 45 s
    const InstanceReply reply = start("standby", "23:30");
    EXPECT_THAT(hooks.asked, ElementsAre("23:30"));
    EXPECT_EQ(reply.secondsLeft, 4785u);
    EXPECT_EQ(left(), "01 : 19 : 45");
    EXPECT_EQ(edits(), "01:19");
    rig.ticks(1);
    EXPECT_EQ(rig.scheduler.countdownText(), "01 : 19 : 44");
}

TEST_F(Commands, AClockTimeLessThanAMinuteAwayIsNotStretched) {
    hooks.untilThen = 30;
    start("logoff", "12:00");
    EXPECT_EQ(left(), "00 : 00 : 30");
    EXPECT_EQ(edits(), "00:01"); // the edit's own minimum
}

TEST_F(Commands, AStartWithoutATimeRunsTheSetTimeAgainAfterAPause) {
    rig.scheduler.minutesEdit().setValue(3);
    run({Kind::Start, "shutdown", ""});
    rig.ticks(50);
    run({Kind::Pause, "", ""});
    EXPECT_EQ(left(), "00 : 02 : 10");
    const InstanceReply reply = start("shutdown");
    EXPECT_TRUE(reply.running);
    EXPECT_EQ(left(), "00 : 03 : 00");
}

TEST_F(Commands, PauseCancelAndStatus) {
    start("reboot", "2m");
    rig.ticks(2);
    InstanceReply reply = run({Kind::Pause, "", ""});
    EXPECT_FALSE(reply.running);
    EXPECT_EQ(reply.secondsLeft, 118u);
    EXPECT_EQ(rig.scheduler.countdownText(), "<< Timer stopped >>");

    run({Kind::Start, "reboot", ""});
    warnings.open = true;
    reply = run({Kind::Cancel, "", ""});
    EXPECT_FALSE(reply.running);
    EXPECT_FALSE(warnings.open);
    EXPECT_EQ(reply.secondsLeft, 120u); // back to the set time
    EXPECT_EQ(rig.scheduler.applicationTitle(), "KLV - Timer Stopped");

    reply = run({Kind::Status, "", ""});
    EXPECT_EQ(reply.error, "");
    EXPECT_EQ(reply.action, "reboot");
    EXPECT_FALSE(reply.running);
}

TEST_F(Commands, ABadStartFromAScriptChangesNothing) {
    for (const auto& [action, time] : {std::pair{"Reboot", "2m"}, std::pair{"reboot", "12x"},
                                       std::pair{"", ""}, std::pair{"reboot", "901h"}}) {
        const InstanceReply reply = start(action, time);
        EXPECT_NE(reply.error, "") << action << " " << time;
        EXPECT_FALSE(reply.running);
    }
    EXPECT_EQ(rig.scheduler.checkedAction(), PowerAction::ShutDown);
    EXPECT_EQ(left(), "00 : 05 : 00");
}

TEST_F(Commands, ShowBringsTheWindowForwardWithTheTokenItCameWith) {
    run({Kind::Show, "", ""});
    InstanceCommand present{Kind::Show, "", ""};
    present.activationToken = "kwin-4711";
    run(present);
    EXPECT_EQ(hooks.shown, 2);
    EXPECT_THAT(hooks.tokens, ElementsAre("", "kwin-4711"));
}

TEST_F(Commands, TheDeskKeepsCommandsUntilTheProgramHasStartedAndAnswersInOrder) {
    CommandDesk starting;
    std::vector<std::string> answers;
    auto answer = [&answers](const char* what) {
        return [&answers, what](const InstanceReply& reply) {
            answers.push_back(std::string(what) + (reply.running ? " running" : " stopped"));
        };
    };
    starting.receive({Kind::Start, "reboot", "2m"}, answer("start"));
    starting.receive({Kind::Status, "", ""}, answer("status"));
    EXPECT_THAT(answers, ::testing::IsEmpty());
    // What makes no command is answered at once: nothing would make it one later.
    InstanceReply refused;
    starting.receive({Kind::Start, "Reboot", "2m"},
                     [&refused](const InstanceReply& reply) { refused = reply; });
    EXPECT_EQ(refused.error,
              "'Reboot' is not an action: shutdown, reboot, logoff, standby, hibernate or lock");
    EXPECT_THAT(answers, ::testing::IsEmpty());
    EXPECT_EQ(rig.scheduler.state().running, 0);
    starting.open(runner);
    EXPECT_THAT(answers, ElementsAre("start running", "status running"));
    starting.receive({Kind::Pause, "", ""}, answer("pause"));
    EXPECT_THAT(answers, ElementsAre("start running", "status running", "pause stopped"));
}

// A trigger in the place of the TIME: the wait begins, or the reply says why it cannot.
TEST_F(Commands, AStartWithATriggerWaitsForItOrSaysWhyNot) {
    InstanceReply reply = start("hibernate", "when-idle 30m");
    EXPECT_EQ(reply.error, "");
    ASSERT_EQ(hooks.triggers.size(), 1u);
    EXPECT_EQ(hooks.triggers[0].kind, TriggerKind::WhenAway);
    EXPECT_EQ(hooks.triggers[0].awayMinutes, 30);
    EXPECT_EQ(rig.scheduler.checkedAction(), PowerAction::Hibernate);
    EXPECT_FALSE(rig.scheduler.isRunning()) << "no countdown";

    hooks.refusal = "no program firefox runs";
    reply = start("shutdown", "when-ends firefox");
    EXPECT_EQ(reply.error, "no program firefox runs");
    reply = start("shutdown", "when-quiet for=5m");
    EXPECT_THAT(reply.error, ::testing::HasSubstr("cpu, net or disk"));
    EXPECT_EQ(hooks.triggers.size(), 2u) << "a bad trigger is refused where it came in";
}

} // namespace
} // namespace kelvane::testing
