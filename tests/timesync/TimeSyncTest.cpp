#include "TimeSync.h"

#include "FakeMessageBox.h"
#include "FakeTimerPort.h"
#include "NtpStamp.h"
#include "SntpPacket.h"
#include "TimeSyncFakes.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

namespace kelvane {
namespace {

using testing::FakeClock;
using testing::FakeMessageBox;
using testing::FakeOnline;
using testing::FakeSocket;
using testing::FakeView;

constexpr int kNist = 22; // "time.nist.gov"
constexpr int kPtb = 12;  // "ptbtime1.ptb.de"

// A server reply with the given receive and transmit times (seconds since 1900).
std::vector<std::uint8_t> reply(double t2, double t3, std::uint8_t firstByte = 0x24,
                                std::uint8_t stratum = 2) {
    std::vector<std::uint8_t> r(48, 0);
    r[0] = firstByte;
    r[1] = stratum;
    auto put = [&r](std::size_t at, double seconds) {
        const double whole = std::floor(seconds);
        NtpStamp{static_cast<std::uint32_t>(whole),
                 static_cast<std::uint32_t>(std::llround((seconds - whole) * 4294967296.0))}
            .write(&r[at]);
    };
    put(32, t2);
    put(40, t3);
    return r;
}

std::vector<std::uint8_t> kissOfDeath(const char* code) {
    std::vector<std::uint8_t> r(48, 0);
    r[0] = 0xE4;
    std::copy(code, code + 4, r.begin() + 12);
    return r;
}

class TimeSyncTest : public ::testing::Test {
protected:
    TimeSyncTest() { view.sync = &sync; }

    // The clock at T1 = 100.000 s after 1900 (UTC), the local clock a day before midnight.
    void setClocksToTheExample() {
        clock.utc = DateTimeValue::fromCalendar({1900, 1, 1, 0, 1, 40, 0});
        clock.local = DateTimeValue::fromCalendar({2026, 3, 14, 23, 59, 59, 0});
    }
    // Chooses `entry` while online and ticks once: the server is then running.
    void startRunning(int entry = kNist) {
        sync.syncPageEntered();
        view.selectServerEntry(entry);
        sync.pageTick();
        ASSERT_EQ(sync.state(), SyncState::Running);
    }
    void ticks(int count) {
        for (int i = 0; i < count; ++i) {
            clock.advanceMs(1000);
            sync.pageTick();
        }
    }

    FakeView view;
    FakeSocket socket;
    FakeClock clock;
    FakeOnline detector;
    FakeMessageBox messages;
    testing::FakeTimerPort timers;
    TimeSync sync{view, socket, clock, detector, messages, timers};
};

TEST_F(TimeSyncTest, StartsIdleWithThirtySecondsAndTheTimerOff) {
    EXPECT_EQ(sync.state(), SyncState::Idle);
    EXPECT_EQ(sync.secondsToNext(), 30);
    EXPECT_FALSE(sync.serverTime());
    testing::FakeTimer& pageTimer = timers.timer();
    EXPECT_FALSE(pageTimer.isActive());
    sync.syncPageEntered();
    sync.syncPageEntered();
    EXPECT_TRUE(pageTimer.isActive());
    EXPECT_EQ(pageTimer.intervalMs(), 1000u);
    EXPECT_EQ(pageTimer.starts, 1);
    pageTimer.fire();
    EXPECT_FALSE(view.text(PageText::LocalTime).empty()) << "the timer runs the page's tick";
}

TEST_F(TimeSyncTest, ChoosingAServerResolvesRequestsAndCountsDownInOneTick) {
    sync.syncPageEntered();
    view.selectServerEntry(kNist);
    EXPECT_EQ(sync.state(), SyncState::Choosing);
    EXPECT_EQ(sync.serverName(), "time.nist.gov");
    EXPECT_TRUE(view.statusHistory.empty());

    sync.pageTick();
    EXPECT_EQ(view.statusHistory,
              (std::vector<std::string>{"resolving time.nist.gov ...", "time.nist.gov resolved.",
                                        "requesting time...", "29 secs. to next request..."}));
    EXPECT_EQ(socket.protocol(), "udp");
    EXPECT_EQ(socket.port(), "123");
    EXPECT_EQ(socket.address(), "time.nist.gov");
    EXPECT_EQ(socket.closes, 1);
    ASSERT_EQ(socket.sent.size(), 1u);
    const auto request = SntpPacket::request().bytes();
    EXPECT_EQ(socket.sent[0], std::vector<std::uint8_t>(request.begin(), request.end()));
    EXPECT_EQ(sync.state(), SyncState::Running);
}

TEST_F(TimeSyncTest, ALookupThatAnswersLaterKeepsTheOrderOfTextsAndPausesTheSchedule) {
    socket.onConnect = FakeSocket::OnConnect::Wait;
    sync.syncPageEntered();
    view.selectServerEntry(kNist);
    sync.pageTick();
    EXPECT_EQ(view.statusHistory, std::vector<std::string>{"resolving time.nist.gov ..."});

    // Ticks during the lookup keep the clocks going and nothing else.
    ticks(2);
    EXPECT_EQ(socket.connects, 1);
    EXPECT_EQ(view.statusHistory.size(), 1u);
    EXPECT_FALSE(view.text(PageText::LocalTime).empty());

    socket.finishConnect();
    EXPECT_EQ(view.statusHistory,
              (std::vector<std::string>{"resolving time.nist.gov ...", "time.nist.gov resolved.",
                                        "requesting time...", "29 secs. to next request..."}));
    EXPECT_EQ(socket.sent.size(), 1u);
}

TEST_F(TimeSyncTest, ChoosingAnotherServerDuringALookupCancelsIt) {
    socket.onConnect = FakeSocket::OnConnect::Wait;
    sync.syncPageEntered();
    view.selectServerEntry(kNist);
    sync.pageTick();
    view.selectServerEntry(kPtb);
    EXPECT_FALSE(socket.isWaiting());
    EXPECT_FALSE(sync.isConnecting());

    socket.onConnect = FakeSocket::OnConnect::Connect;
    sync.pageTick();
    EXPECT_EQ(socket.address(), "ptbtime1.ptb.de");
    EXPECT_EQ(view.status(), "29 secs. to next request...");
}

TEST_F(TimeSyncTest, AReplyShowsErrorAndRoundTripAndSetsTheServerTime) {
    setClocksToTheExample();
    startRunning();
    clock.advanceMs(3);
    socket.deliverFromServer(reply(101.600, 101.601));

    EXPECT_EQ(view.status(), "time received.");
    EXPECT_EQ(view.text(PageText::ClockError), "  -1.599");
    EXPECT_EQ(view.text(PageText::RoundTripTime), "2");
    // The local clock read at the reply (23:59:59.003) plus 1.599 s: past midnight.
    ASSERT_TRUE(sync.serverTime());
    EXPECT_EQ(sync.serverTime()->calendar(), (CalendarTime{2026, 3, 15, 0, 0, 0, 602}));
    EXPECT_TRUE(clock.setCalls.empty());

    // Between replies the server clock runs on by whole seconds.
    sync.pageTick();
    EXPECT_EQ(view.text(PageText::ServerTime), "2026-03-15 00:00:01");
}

TEST_F(TimeSyncTest, TheErrorUsesTheUsersDecimalSeparator) {
    setClocksToTheExample();
    view.separator = ",";
    startRunning();
    clock.advanceMs(5);
    socket.deliverFromServer(reply(98.502, 98.503));
    EXPECT_EQ(view.text(PageText::ClockError), "   1,500");
    EXPECT_EQ(view.text(PageText::RoundTripTime), "4");
}

TEST_F(TimeSyncTest, TheTimeIsLeftOutOfTheClocksAtMidnight) {
    clock.local = DateTimeValue::fromCalendar({2026, 3, 14, 23, 59, 59, 700});
    sync.pageTick();
    EXPECT_EQ(view.text(PageText::LocalTime), "2026-03-14 23:59:59");
    clock.advanceMs(1000);
    sync.pageTick();
    EXPECT_EQ(view.text(PageText::LocalTime), "2026-03-15");
}

TEST_F(TimeSyncTest, ALateReplyIsComputedAgainstTheNewestRequest) {
    setClocksToTheExample();
    startRunning();
    ticks(29); // the scheduled request goes out at T1 = 129.000
    ASSERT_EQ(socket.sent.size(), 2u);
    EXPECT_EQ(sync.sentStamp(), (NtpStamp{129, 0}));
    clock.advanceMs(3);
    // The answer to the first request (sent at 100.000) arrives only now.
    socket.deliverFromServer(reply(101.600, 101.601));
    // ((101.600 - 129.000) + (101.601 - 129.003)) / 2 = -27.401
    EXPECT_EQ(view.text(PageText::ClockError), "  27.401");
    EXPECT_EQ(view.text(PageText::RoundTripTime), "2");
}

struct Stranger {
    const char* name;
    const char* address;
    std::uint16_t port;
};
void PrintTo(const Stranger& c, std::ostream* os) {
    *os << c.name;
}

class TimeSyncSenderTest : public TimeSyncTest, public ::testing::WithParamInterface<Stranger> {};

TEST_P(TimeSyncSenderTest, ADatagramFromAnotherSenderChangesNothing) {
    setClocksToTheExample();
    view.ticked = true;
    startRunning();
    const auto before = view.texts;
    socket.deliver(reply(101.600, 101.601), GetParam().address, GetParam().port);
    EXPECT_EQ(view.texts, before);
    EXPECT_FALSE(sync.serverTime());
    EXPECT_TRUE(clock.setCalls.empty());
}

INSTANTIATE_TEST_SUITE_P(Senders, TimeSyncSenderTest,
                         ::testing::Values(Stranger{"OtherAddress", "192.0.2.99", 123},
                                           Stranger{"OtherPort", "192.0.2.10", 1123},
                                           Stranger{"Loopback", "127.0.0.1", 123}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(TimeSyncTest, ADatagramBeforeAnyServerIsDropped) {
    socket.deliver(reply(101.600, 101.601), "", 0);
    EXPECT_TRUE(view.statusHistory.empty());
    EXPECT_FALSE(sync.serverTime());
}

TEST_F(TimeSyncTest, ARefusedReplyKeepsDisplaysAndClockAndSaysWhy) {
    setClocksToTheExample();
    view.ticked = true;
    startRunning();
    clock.advanceMs(3);
    socket.deliverFromServer(reply(101.600, 101.601));
    const std::string error = view.text(PageText::ClockError);
    const std::string rtt = view.text(PageText::RoundTripTime);
    const auto serverTime = sync.serverTime();
    const auto setCalls = clock.setCalls.size();

    socket.deliverFromServer(kissOfDeath("RATE"));
    EXPECT_EQ(view.status(), "reply refused: kiss-o'-death RATE.");
    socket.deliverFromServer(reply(101.600, 101.601, 0xE4));
    EXPECT_EQ(view.status(), "reply refused: server not synchronized.");
    socket.deliverFromServer(std::vector<std::uint8_t>(20, 0x24));
    EXPECT_EQ(view.status(), "reply refused: 20 bytes.");

    EXPECT_EQ(view.text(PageText::ClockError), error);
    EXPECT_EQ(view.text(PageText::RoundTripTime), rtt);
    EXPECT_EQ(sync.serverTime(), serverTime);
    EXPECT_EQ(clock.setCalls.size(), setCalls);
}

TEST_F(TimeSyncTest, SyncSetsTheClockUnticksAndRequestsAgain) {
    setClocksToTheExample();
    view.ticked = true;
    startRunning();
    clock.advanceMs(3);
    socket.deliverFromServer(reply(101.600, 101.601));

    ASSERT_EQ(clock.setCalls.size(), 1u);
    EXPECT_EQ(clock.setCalls[0], (CalendarTime{2026, 3, 15, 0, 0, 0, 602}));
    EXPECT_FALSE(view.ticked);
    EXPECT_EQ(socket.sent.size(), 2u);
    EXPECT_EQ(view.statusHistory.back(), "requesting time...");
    EXPECT_EQ(view.statusHistory[view.statusHistory.size() - 2], "clock corrected.");

    // With cbSync unticked the next reply only updates the displays.
    socket.deliverFromServer(reply(101.600, 101.601));
    EXPECT_EQ(clock.setCalls.size(), 1u);
}

TEST_F(TimeSyncTest, ARefusedCorrectionSaysWhyKeepsSyncTickedAndSendsNothing) {
    setClocksToTheExample();
    view.ticked = true;
    clock.answer = {false, "Automatic time synchronization is enabled"};
    startRunning();
    socket.deliverFromServer(reply(101.600, 101.601));

    EXPECT_EQ(view.status(), "clock not set: Automatic time synchronization is enabled");
    EXPECT_TRUE(view.ticked);
    EXPECT_EQ(socket.sent.size(), 1u);
    // The next reply tries again.
    socket.deliverFromServer(reply(101.600, 101.601));
    EXPECT_EQ(clock.setCalls.size(), 2u);
}

TEST_F(TimeSyncTest, RepliesWhileTheClockPortIsBusyOnlyUpdateTheDisplays) {
    setClocksToTheExample();
    view.ticked = true;
    clock.answerAtOnce = false;
    startRunning();
    socket.deliverFromServer(reply(101.600, 101.601));
    socket.deliverFromServer(reply(102.100, 102.100));
    EXPECT_EQ(clock.setCalls.size(), 1u);
    EXPECT_TRUE(sync.isSettingClock());
    EXPECT_EQ(view.text(PageText::ClockError), "  -2.100");

    clock.pending[0]({true, {}});
    EXPECT_EQ(view.statusHistory.back(), "requesting time...");
    EXPECT_FALSE(view.ticked);
}

TEST(TimeSyncLifetime, AnAnswerOfTheClockAfterThePageIsGoneIsIgnored) {
    FakeView view;
    FakeSocket socket;
    FakeClock clock;
    clock.answerAtOnce = false;
    FakeOnline detector;
    FakeMessageBox messages;
    testing::FakeTimerPort timers;
    auto sync = std::make_unique<TimeSync>(view, socket, clock, detector, messages, timers);
    view.sync = sync.get();
    view.ticked = true;
    view.selectServerEntry(kNist);
    sync->pageTick();
    clock.utc = DateTimeValue::fromCalendar({1900, 1, 1, 0, 1, 40, 0});
    socket.deliverFromServer(reply(101.6, 101.601));
    ASSERT_EQ(clock.pending.size(), 1u);
    sync.reset();
    view.sync = nullptr;
    clock.pending[0]({true, {}});
    EXPECT_TRUE(view.ticked);
}

TEST_F(TimeSyncTest, WithNoIntervalChosenEachExpiryReloadsThirty) {
    startRunning();
    ticks(28);
    EXPECT_EQ(view.status(), "1 secs. to next request...");
    ticks(1);
    EXPECT_EQ(socket.sent.size(), 2u);
    EXPECT_EQ(sync.secondsToNext(), 30);
    EXPECT_EQ(view.statusHistory.back(), "requesting time...");
    ticks(1);
    EXPECT_EQ(view.status(), "29 secs. to next request...");
}

TEST_F(TimeSyncTest, AnIntervalChosenBeforeTheServerStartsTheCountdown) {
    view.selectIntervalEntry(4); // "30000"
    startRunning();
    EXPECT_EQ(view.status(), "29999 secs. to next request...");
}

TEST_F(TimeSyncTest, ChangingTheIntervalTakesEffectAtTheNextReload) {
    startRunning();
    ticks(9);
    view.selectIntervalEntry(1); // "60"
    ticks(1);
    EXPECT_EQ(view.status(), "19 secs. to next request...");
    ticks(19);
    EXPECT_EQ(socket.sent.size(), 2u);
    EXPECT_EQ(sync.secondsToNext(), 60);
}

TEST_F(TimeSyncTest, ChoosingAServerWithTheFirstIntervalKeepsTheCountdown) {
    startRunning();
    ticks(9); // 20 left
    view.selectIntervalEntry(0);
    view.selectServerEntry(kPtb);
    EXPECT_EQ(sync.secondsToNext(), 20);
    view.selectIntervalEntry(2); // "300"
    view.selectServerEntry(kNist);
    EXPECT_EQ(sync.secondsToNext(), 300);
}

TEST_F(TimeSyncTest, ChoosingWhileOfflineWarnsAndLeavesTheOldScheduleRunning) {
    startRunning(kNist);
    detector.online = false;
    view.selectServerEntry(kPtb);

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].skinned);
    EXPECT_EQ(messages.shown[0].type, MessageType::Warning);
    EXPECT_EQ(messages.shown[0].text, "Sorry... You are not connected to the Internet!");
    EXPECT_EQ(view.serversIndex, 0);
    EXPECT_EQ(view.status(), "Please select a server to get the time from");
    EXPECT_EQ(sync.serverName(), "time.nist.gov");
    EXPECT_EQ(sync.state(), SyncState::Running);
    ticks(1);
    EXPECT_EQ(view.status(), "28 secs. to next request...");
}

TEST_F(TimeSyncTest, ChoosingBeforeTheFirstTestIsTreatedAsOffline) {
    detector.online = false;
    view.selectServerEntry(kNist);
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(sync.state(), SyncState::Idle);
}

TEST_F(TimeSyncTest, TheEmptyEntryOnlyShowsThePrompt) {
    startRunning();
    view.selectServerEntry(0);
    EXPECT_EQ(view.status(), "Please select a server to get the time from");
    EXPECT_EQ(sync.state(), SyncState::Running);
    ticks(29);
    EXPECT_EQ(socket.sent.size(), 2u);
}

TEST_F(TimeSyncTest, ASocketErrorStopsTheScheduleAndResetsTheChoice) {
    socket.onConnect = FakeSocket::OnConnect::Fail;
    socket.failCode = 11001;
    view.selectIntervalEntry(3);
    sync.syncPageEntered();
    view.selectServerEntry(kNist);
    const int secondsToNext = sync.secondsToNext();
    sync.pageTick();

    EXPECT_EQ(view.statusHistory,
              (std::vector<std::string>{"resolving time.nist.gov ...", "error 11001"}));
    EXPECT_EQ(view.serversIndex, -1);
    EXPECT_EQ(view.interval, 0);
    EXPECT_EQ(sync.state(), SyncState::Idle);
    EXPECT_EQ(sync.secondsToNext(), secondsToNext);

    ticks(40);
    EXPECT_EQ(socket.connects, 1);
    EXPECT_TRUE(socket.sent.empty());
    EXPECT_EQ(view.status(), "error 11001");
}

TEST_F(TimeSyncTest, AnErrorWhileRunningEndsTheSchedule) {
    startRunning();
    ticks(3);
    socket.failNow(10054);
    EXPECT_EQ(view.status(), "error 10054");
    EXPECT_EQ(sync.state(), SyncState::Idle);
    ticks(60);
    EXPECT_EQ(socket.sent.size(), 1u);
    // A server chosen again starts over.
    view.selectServerEntry(kNist);
    ticks(1);
    EXPECT_EQ(socket.sent.size(), 2u);
}

TEST_F(TimeSyncTest, ALostRequestLeavesTheScheduleGoing) {
    socket.dropSends = true;
    startRunning();
    ticks(29);
    EXPECT_EQ(view.statusHistory.back(), "requesting time...");
    ticks(1);
    EXPECT_EQ(view.status(), "29 secs. to next request...");
    EXPECT_EQ(sync.state(), SyncState::Running);
    socket.dropSends = false;
    ticks(29);
    EXPECT_EQ(socket.sent.size(), 1u);
    EXPECT_EQ(view.statusHistory.back(), "requesting time...");
}

} // namespace
} // namespace kelvane
