// One program per session under Wine: the serving channel in this thread, later starts in
// threads of their own, as two processes would meet over the window messages.

#include "Win32Instance.h"

#include <atomic>
#include <functional>
#include <gmock/gmock.h>
#include <thread>
#include <vector>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
using Claim = InstancePort::Claim;
using Kind = InstanceCommand::Kind;

// A channel of this test alone: the cases run side by side in one Wine session.
std::wstring testChannel() {
    static int counter = 0;
    return L"KelvaneTest." + std::to_wstring(GetCurrentProcessId()) + L"." +
           std::to_wstring(++counter);
}

// Runs `work` in a thread of its own while this thread takes its messages (and runs
// `eachTurn` between them).
void whileServing(const std::function<void()>& work, const std::function<void()>& eachTurn = {}) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    const ULONGLONG until = GetTickCount64() + 30000;
    while (!done && GetTickCount64() < until) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (eachTurn)
            eachTurn();
    }
    worker.join();
}

// Claims the channel for `instance`; the reason when it does not serve.
::testing::AssertionResult serves(Win32Instance& instance, InstancePort::Handler handler) {
    const InstancePort::ClaimResult result = instance.claim(std::move(handler));
    if (result.claim == Claim::Serving)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "claim " << static_cast<int>(result.claim) << ": " << result.reason;
}

std::string described(const InstanceCommand& command) {
    const char* names[] = {"Show", "Start", "Cancel", "Pause", "Status"};
    return std::string(names[static_cast<int>(command.kind)]) + " " + command.action + " '" +
           command.time + "'";
}

TEST(Win32Instance, OneServesTheSessionAndTheCommandsOfLaterStartsReachItWithTheirAnswers) {
    const std::wstring channel = testChannel();
    Win32Instance first(channel);
    std::vector<std::string> received;
    ASSERT_TRUE(serves(first, [&](const InstanceCommand& command, InstancePort::Answer answer) {
        received.push_back(described(command));
        InstanceReply reply;
        if (command.action == "bogus")
            reply.error =
                "'bogus' is not an action: shutdown, reboot, logoff, standby, hibernate or lock";
        reply.running = command.kind == Kind::Status;
        reply.action = "reboot";
        reply.secondsLeft = 118;
        answer(reply);
    }));

    Win32Instance later(channel);
    EXPECT_EQ(later.claim([](const InstanceCommand&, InstancePort::Answer) {}).claim,
              Claim::Elsewhere);
    std::optional<InstanceReply> started;
    std::optional<InstanceReply> refused;
    std::optional<InstanceReply> status;
    whileServing([&] {
        started = later.send({Kind::Start, "reboot", "2m"});
        refused = later.send({Kind::Start, "bogus", ""});
        status = later.send({Kind::Status, "", ""});
    });
    EXPECT_THAT(received, ElementsAre("Start reboot '2m'", "Start bogus ''", "Status  ''"));
    ASSERT_TRUE(started && refused && status);
    EXPECT_EQ(started->error, "");
    EXPECT_EQ(refused->error,
              "'bogus' is not an action: shutdown, reboot, logoff, standby, hibernate or lock");
    EXPECT_TRUE(status->running);
    EXPECT_EQ(status->action, "reboot");
    EXPECT_EQ(status->secondsLeft, 118u);
}

TEST(Win32Instance, AnAnswerGivenOnceTheProgramHasStartedStillReachesTheSender) {
    const std::wstring channel = testChannel();
    Win32Instance first(channel);
    InstancePort::Answer kept;
    ULONGLONG keptAt = 0;
    ASSERT_TRUE(serves(first, [&](const InstanceCommand&, InstancePort::Answer answer) {
        kept = std::move(answer);
        keptAt = GetTickCount64();
    }));
    Win32Instance later(channel);
    std::optional<InstanceReply> reply;
    whileServing(
        [&] {
            reply = later.send({Kind::Cancel, "", ""});
        },
        [&] {
            // The program goes on starting for a while; then its desk answers.
            if (kept && GetTickCount64() - keptAt >= 300) {
                InstanceReply stopped;
                stopped.action = "shutdown";
                kept(stopped);
                kept = nullptr;
            }
        });
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->error, "");
    EXPECT_EQ(reply->action, "shutdown");
}

TEST(Win32Instance, WithoutAProgramNoneIsFoundAndOnceItHasGoneTheNextStartServes) {
    const std::wstring channel = testChannel();
    Win32Instance later(channel);
    EXPECT_EQ(later.send({Kind::Status, "", ""}), std::nullopt);
    {
        Win32Instance first(channel);
        ASSERT_TRUE(serves(first, [](const InstanceCommand&, InstancePort::Answer) {}));
    }
    EXPECT_EQ(later.send({Kind::Status, "", ""}), std::nullopt) << "gone with its port";
    EXPECT_TRUE(serves(later, [](const InstanceCommand&, InstancePort::Answer) {}));
}

TEST(Win32Instance, AProgramThatNeverAnswersIsReportedAfterTheWait) {
    const std::wstring channel = testChannel();
    Win32Instance first(channel);
    ASSERT_TRUE(serves(first, [](const InstanceCommand&, InstancePort::Answer) {}));
    Win32Instance later(channel, 300);
    std::optional<InstanceReply> reply;
    whileServing([&] { reply = later.send({Kind::Pause, "", ""}); });
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->error, "the running Kelvane did not answer");
}

TEST(Win32Instance, MessagesThatAreNoCommandAreRefused) {
    Win32Instance first(testChannel());
    int received = 0;
    ASSERT_TRUE(serves(first, [&](const InstanceCommand&, InstancePort::Answer) { ++received; }));
    HWND sender =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    const auto copy = [&](HWND from, ULONG_PTR tag, const std::string& bytes) {
        COPYDATASTRUCT data{tag, static_cast<DWORD>(bytes.size()), const_cast<char*>(bytes.data())};
        return SendMessageW(first.channelWindow(), WM_COPYDATA, reinterpret_cast<WPARAM>(from),
                            reinterpret_cast<LPARAM>(&data));
    };
    const std::string cancel("\x02\0\0", 3);
    EXPECT_EQ(copy(sender, 0x4B4C5602, std::string("\x09\0\0", 3)), FALSE) << "no such kind";
    EXPECT_EQ(copy(sender, 0x4B4C5602, std::string("\x02\0", 2)), FALSE) << "a text missing";
    EXPECT_EQ(copy(sender, 0x4B4C5602, cancel + "x"), FALSE) << "bytes after the texts";
    EXPECT_EQ(copy(sender, 0x12345678, cancel), FALSE) << "another tag";
    EXPECT_EQ(copy(nullptr, 0x4B4C5602, cancel), FALSE) << "no sender to answer";
    EXPECT_EQ(copy(sender, 0x4B4C5602, cancel), TRUE);
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
    EXPECT_EQ(received, 1);
    DestroyWindow(sender);
}

} // namespace
} // namespace kelvane::testing
