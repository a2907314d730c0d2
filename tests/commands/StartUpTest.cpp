// The steps of a start before its windows, as both front ends take them: the hand-over to a
// running program over a scripted session channel, the texts and the exit statuses.

#include "StartUp.h"

#include "FakeInstancePort.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

using ::testing::IsEmpty;
using Claim = InstancePort::Claim;
using Kind = InstanceCommand::Kind;

class Captured final : public StartOutput {
public:
    void printOut(const std::string& text) override { out += text; }
    void printError(const std::string& text) override { err += text; }
    std::string out;
    std::string err;
};

// Where a serving start's commands would go; these cases never send one.
const InstancePort::Handler kNoDesk = [](const InstanceCommand&, InstancePort::Answer) {};

InstanceReply runningReply(const char* action, std::uint32_t secondsLeft) {
    InstanceReply reply;
    reply.running = true;
    reply.action = action;
    reply.secondsLeft = secondsLeft;
    return reply;
}

TEST(StartUp, StatusPrintsTheRunningProgramsAnswerOrThatNoneRuns) {
    FakeInstancePort instance;
    Captured output;
    instance.replies = {runningReply("reboot", 118), InstanceReply{}, std::nullopt};
    EXPECT_EQ(queryStatus(instance, output), 0);
    EXPECT_EQ(queryStatus(instance, output), 0);
    EXPECT_EQ(queryStatus(instance, output), 0);
    EXPECT_EQ(output.out, "reboot: 00 : 01 : 58\nTimer stopped\n"
                          "Timer stopped (Kelvane is not running)\n");
    EXPECT_THAT(output.err, IsEmpty());
    EXPECT_EQ(instance.claims, 0) << "a status query never claims the session";
    ASSERT_EQ(instance.sent.size(), 3u);
    EXPECT_EQ(instance.sent[0].kind, Kind::Status);
}

TEST(StartUp, ALaterStartHandsItsCommandOverAndEndsWithTheAnswer) {
    FakeInstancePort instance;
    Captured output;
    const Command reboot{Kind::Start, PowerAction::Reboot,
                         TimeArgument{TimeArgument::Kind::Length, 0, 2}};
    instance.claimResults = {{Claim::Elsewhere, {}}, {Claim::Elsewhere, {}}};
    InstanceReply refused;
    refused.error = "the running Kelvane did not answer";
    instance.replies = {InstanceReply{}, refused};

    EXPECT_EQ(claimOrHandOver(instance, reboot, kNoDesk, output), 0);
    ASSERT_EQ(instance.sent.size(), 1u);
    EXPECT_EQ(instance.sent[0].action, "reboot");
    EXPECT_EQ(instance.sent[0].time, "2m");
    EXPECT_EQ(claimOrHandOver(instance, reboot, kNoDesk, output), 1);
    EXPECT_EQ(output.err, "kelvane: the running Kelvane did not answer\n");
    EXPECT_THAT(output.out, IsEmpty());
}

TEST(StartUp, AProgramThatEndsMeanwhileIsClaimedAgainThreeTimesAtMost) {
    FakeInstancePort instance;
    Captured output;
    // Gone twice between the claim and the call; the third claim serves.
    instance.claimResults = {{Claim::Elsewhere, {}}, {Claim::Elsewhere, {}}};
    EXPECT_EQ(claimOrHandOver(instance, {}, kNoDesk, output), std::nullopt);
    EXPECT_EQ(instance.claims, 3);
    EXPECT_TRUE(instance.served) << "this start serves the session";

    FakeInstancePort gone;
    gone.claimResults = {{Claim::Elsewhere, {}}, {Claim::Elsewhere, {}}, {Claim::Elsewhere, {}}};
    EXPECT_EQ(claimOrHandOver(gone, {}, kNoDesk, output), 1);
    EXPECT_EQ(output.err, "kelvane: the running Kelvane cannot be reached\n");
}

TEST(StartUp, WithoutASessionChannelTheStartRunsOnItsOwnAndSaysSo) {
    FakeInstancePort instance;
    Captured output;
    instance.claimResults = {{Claim::Unavailable, "no session bus"}};
    EXPECT_EQ(claimOrHandOver(instance, {}, kNoDesk, output), std::nullopt);
    EXPECT_EQ(output.err, "kelvane: no session bus; a second start will not find this one\n");
    EXPECT_THAT(instance.sent, IsEmpty());
}

TEST(StartUp, HelpVersionAndBadInputAnswerAtOnce) {
    Captured output;
    Invocation invocation;
    invocation.kind = Invocation::Kind::Version;
    EXPECT_EQ(answerAtOnce(invocation, output), 0);
    EXPECT_EQ(output.out, "kelvane 0.8\n");
    invocation.kind = Invocation::Kind::Error;
    invocation.error = "Unknown option 'bogus'.";
    EXPECT_EQ(answerAtOnce(invocation, output), 2);
    EXPECT_EQ(output.err, "kelvane: Unknown option 'bogus'.\n");
    invocation.kind = Invocation::Kind::Command;
    EXPECT_EQ(answerAtOnce(invocation, output), std::nullopt);
}

} // namespace
} // namespace kelvane::testing
