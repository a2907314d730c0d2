#include "TimeSync.h"

#include "FakeMessageBox.h"
#include "FakeTimerPort.h"
#include "NtpStamp.h"
#include "SntpPacket.h"
#include "TimeSyncFakes.h"

#include <algorithm>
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

// The worked examples count seconds from an arbitrary start (T1 = 100.000); here it is
// 2026-03-14 21:58:20 UTC, so that T1 is 22:00:00.000.
constexpr double kExampleStart = 3982514300.0;

// The stamp of a time given in seconds since 1900 (wrapped into the stamp's era).
NtpStamp stampOf(double seconds) {
    const double whole = std::floor(seconds);
    const auto wrapped = static_cast<std::uint64_t>(static_cast<std::int64_t>(whole));
    return {static_cast<std::uint32_t>(wrapped),
            static_cast<std::uint32_t>(std::llround((seconds - whole) * 4294967296.0))};
}

// A server reply to the request that carried `origin`, with the given receive and transmit
// times in seconds of the examples.
std::vector<std::uint8_t> reply(const NtpStamp& origin, double t2, double t3,
                                std::uint8_t firstByte = 0x24, std::uint8_t stratum = 2) {
    std::vector<std::uint8_t> r(48, 0);
    r[0] = firstByte;
    r[1] = stratum;
    origin.write(&r[24]);
    stampOf(kExampleStart + t2).write(&r[32]);
    stampOf(kExampleStart + t3).write(&r[40]);
    return r;
}

std::vector<std::uint8_t> kissOfDeath(const NtpStamp& origin, const char* code) {
    std::vector<std::uint8_t> r(48, 0);
    r[0] = 0xE4;
    std::copy(code, code + 4, r.begin() + 12);
    // ntpsec echoes the request's transmit stamp in all three stamps.
    for (std::size_t at : {24u, 32u, 40u})
        origin.write(&r[at]);
    return r;
}

// The transmit stamp of a request the socket sent.
NtpStamp originOf(const std::vector<std::uint8_t>& request) {
    return NtpStamp::read(&request[40]);
}

class TimeSyncTest : public ::testing::Test {
protected:
    TimeSyncTest() {
        view.sync = &sync;
        sync.setView(&view);
    }

    // The clock at T1 = 100.000 s of the examples (UTC), the local clock a second before
    // midnight.
    void setClocksToTheExample() {
        clock.utc = DateTimeValue::fromCalendar({2026, 3, 14, 22, 0, 0, 0});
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
    // A reply to the newest request sent.
    std::vector<std::uint8_t> answer(double t2, double t3, std::uint8_t firstByte = 0x24) {
        return reply(originOf(socket.sent.back()), t2, t3, firstByte);
    }

    FakeView view;
    FakeSocket socket;
    FakeClock clock;
    FakeOnline detector;
    FakeMessageBox messages;
    testing::FakeTimerPort timers;
    TimeSync sync{socket, clock, detector, messages, timers};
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

// While the window closes nothing may go out or set the clock.
TEST_F(TimeSyncTest, AtTheProgramsEndTheTickStopsAndNoRequestGoesOut) {
    startRunning();
    const std::size_t sentBefore = socket.sent.size();
    sync.stopForExit();
    EXPECT_FALSE(sync.isTicking());
    EXPECT_FALSE(socket.isOpen());
    timers.timer().fire(40);
    EXPECT_EQ(socket.sent.size(), sentBefore);
    EXPECT_TRUE(clock.steps.empty());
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
    ASSERT_EQ(socket.sent[0].size(), 48u);
    EXPECT_EQ(socket.sent[0][0], 0x23);
    EXPECT_EQ(sync.state(), SyncState::Running);
}

TEST_F(TimeSyncTest, EachRequestCarriesAFreshRandomValueAndItsSendTimeStaysHere) {
    startRunning();
    sync.requestTime();
    sync.requestTime();
    ASSERT_EQ(socket.sent.size(), 3u);
    std::vector<NtpStamp> origins;
    for (const auto& request : socket.sent) {
        EXPECT_EQ(std::count(request.begin() + 1, request.begin() + 40, 0), 39);
        origins.push_back(originOf(request));
        EXPECT_FALSE(origins.back().isZero());
    }
    EXPECT_NE(origins[0], origins[1]);
    EXPECT_NE(origins[1], origins[2]);
    EXPECT_EQ(sync.requestOrigins().awaited, origins[2]);
    EXPECT_EQ(sync.requestOrigins().superseded, origins[1]);
    EXPECT_EQ(sync.sentStamp(), ntpNow(clock.utcNow()));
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
    socket.deliverFromServer(answer(101.600, 101.601));

    EXPECT_EQ(view.status(), "time received.");
    EXPECT_EQ(view.text(PageText::ClockError), "  -1.599");
    EXPECT_EQ(view.text(PageText::RoundTripTime), "2");
    // The local clock read at the reply (23:59:59.003) plus 1.599 s: past midnight.
    ASSERT_TRUE(sync.serverTime());
    EXPECT_EQ(sync.serverTime()->calendar(), (CalendarTime{2026, 3, 15, 0, 0, 0, 602}));
    EXPECT_TRUE(clock.steps.empty());

    // Between replies the server clock runs on by whole seconds.
    sync.pageTick();
    EXPECT_EQ(view.text(PageText::ServerTime), "2026-03-15 00:00:01");
}

TEST_F(TimeSyncTest, TheErrorUsesTheUsersDecimalSeparator) {
    setClocksToTheExample();
    view.separator = ",";
    startRunning();
    clock.advanceMs(5);
    socket.deliverFromServer(answer(98.502, 98.503));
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

TEST_F(TimeSyncTest, OnlyTheAnswerToTheNewestRequestIsUsedAndOnlyOnce) {
    setClocksToTheExample();
    startRunning();
    const NtpStamp first = originOf(socket.sent[0]);
    ticks(29); // the scheduled request goes out at T1 = 129.000
    ASSERT_EQ(socket.sent.size(), 2u);
    EXPECT_EQ(sync.sentStamp(), ntpNow({2026, 3, 14, 22, 0, 29, 0}));
    clock.advanceMs(3);

    // The answer to the first request (sent at 100.000) arrives only now.
    socket.deliverFromServer(reply(first, 101.600, 101.601));
    EXPECT_EQ(view.status(), "reply refused: late reply to an earlier request.");
    socket.deliverFromServer(reply(NtpStamp{0xBAD, 0xF00D}, 130.600, 130.601));
    EXPECT_EQ(view.status(), "reply refused: not an answer to our request.");
    EXPECT_TRUE(view.text(PageText::ClockError).empty());
    EXPECT_FALSE(sync.serverTime());

    const auto newest = answer(130.600, 130.601);
    socket.deliverFromServer(newest);
    EXPECT_EQ(view.status(), "time received.");
    EXPECT_EQ(view.text(PageText::ClockError), "  -1.599");
    EXPECT_EQ(view.text(PageText::RoundTripTime), "2");
    const auto serverTime = sync.serverTime();

    // The same datagram again: its request is answered already.
    clock.advanceMs(500);
    socket.deliverFromServer(newest);
    EXPECT_EQ(view.status(), "reply refused: duplicate.");
    EXPECT_EQ(sync.serverTime(), serverTime);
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
    view.tickSyncBox(true);
    startRunning();
    const auto before = view.texts;
    socket.deliver(answer(101.600, 101.601), GetParam().address, GetParam().port);
    EXPECT_EQ(view.texts, before);
    EXPECT_FALSE(sync.serverTime());
    EXPECT_TRUE(clock.steps.empty());
}

INSTANTIATE_TEST_SUITE_P(Senders, TimeSyncSenderTest,
                         ::testing::Values(Stranger{"OtherAddress", "192.0.2.99", 123},
                                           Stranger{"OtherPort", "192.0.2.10", 1123},
                                           Stranger{"Loopback", "127.0.0.1", 123}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(TimeSyncTest, ADatagramBeforeAnyServerIsDropped) {
    socket.deliver(reply({1, 1}, 101.600, 101.601), "", 0);
    EXPECT_TRUE(view.statusHistory.empty());
    EXPECT_FALSE(sync.serverTime());
}

TEST_F(TimeSyncTest, ARefusedReplyKeepsDisplaysAndClockAndSaysWhy) {
    setClocksToTheExample();
    view.tickSyncBox(true);
    startRunning();
    clock.advanceMs(3);
    socket.deliverFromServer(answer(101.600, 101.601));
    const std::string error = view.text(PageText::ClockError);
    const std::string rtt = view.text(PageText::RoundTripTime);
    const auto serverTime = sync.serverTime();
    const auto steps = clock.steps.size();

    sync.requestTime();
    socket.deliverFromServer(kissOfDeath(originOf(socket.sent.back()), "INIT"));
    EXPECT_EQ(view.status(), "reply refused: kiss-o'-death INIT.");
    sync.requestTime();
    socket.deliverFromServer(answer(101.600, 101.601, 0xE4));
    EXPECT_EQ(view.status(), "reply refused: server not synchronized.");
    sync.requestTime();
    socket.deliverFromServer(std::vector<std::uint8_t>(20, 0x24));
    EXPECT_EQ(view.status(), "reply refused: 20 bytes.");

    EXPECT_EQ(view.text(PageText::ClockError), error);
    EXPECT_EQ(view.text(PageText::RoundTripTime), rtt);
    EXPECT_EQ(sync.serverTime(), serverTime);
    EXPECT_EQ(clock.steps.size(), steps);
    EXPECT_EQ(sync.state(), SyncState::Running);
}

TEST_F(TimeSyncTest, SyncSetsTheClockUnticksAndRequestsAgain) {
    setClocksToTheExample();
    view.tickSyncBox(true);
    startRunning();
    clock.advanceMs(3);
    socket.deliverFromServer(answer(101.600, 101.601));

    // By the offset, +1.599 s, not to a local time.
    EXPECT_EQ(clock.steps, std::vector<std::int64_t>{1599000});
    EXPECT_FALSE(view.ticked);
    EXPECT_EQ(socket.sent.size(), 2u);
    EXPECT_EQ(view.statusHistory.back(), "requesting time...");
    EXPECT_EQ(view.statusHistory[view.statusHistory.size() - 2], "clock corrected.");

    // With cbSync unticked the next reply only updates the displays.
    socket.deliverFromServer(answer(101.600, 101.601));
    EXPECT_EQ(view.status(), "time received.");
    EXPECT_EQ(clock.steps.size(), 1u);
}

TEST_F(TimeSyncTest, ARefusedCorrectionSaysWhyKeepsSyncTickedAndSendsNothing) {
    setClocksToTheExample();
    view.tickSyncBox(true);
    clock.answer = {false, "Automatic time synchronization is enabled"};
    startRunning();
    socket.deliverFromServer(answer(101.600, 101.601));

    EXPECT_EQ(view.status(), "clock not set: Automatic time synchronization is enabled");
    EXPECT_TRUE(view.ticked);
    EXPECT_EQ(socket.sent.size(), 1u);
    // The next reply tries again.
    sync.requestTime();
    socket.deliverFromServer(answer(101.600, 101.601));
    EXPECT_EQ(clock.steps.size(), 2u);
}

TEST_F(TimeSyncTest, RepliesWhileTheClockPortIsBusyOnlyUpdateTheDisplays) {
    setClocksToTheExample();
    view.tickSyncBox(true);
    clock.answerAtOnce = false;
    startRunning();
    socket.deliverFromServer(answer(101.600, 101.601));
    sync.requestTime();
    socket.deliverFromServer(answer(102.100, 102.100));
    EXPECT_EQ(clock.steps.size(), 1u);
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
    auto sync = std::make_unique<TimeSync>(socket, clock, detector, messages, timers);
    sync->setView(&view);
    view.sync = sync.get();
    view.tickSyncBox(true);
    view.selectServerEntry(kNist);
    sync->pageTick();
    socket.deliverFromServer(reply(originOf(socket.sent.back()), 101.6, 101.601));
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

TEST_F(TimeSyncTest, AfterASocketErrorNothingTheOldServerSendsIsRead) {
    setClocksToTheExample();
    view.tickSyncBox(true);
    startRunning();
    const int closes = socket.closes;
    socket.failNow(10054);
    EXPECT_EQ(socket.closes, closes + 1);

    // The answer to the request in flight arrives after all.
    clock.advanceMs(3);
    socket.deliverFromServer(reply(originOf(socket.sent.back()), 101.600, 101.601));
    EXPECT_EQ(view.status(), "error 10054");
    EXPECT_TRUE(view.text(PageText::ClockError).empty());
    EXPECT_FALSE(sync.serverTime());
    EXPECT_TRUE(clock.steps.empty());
}

class TimeSyncDenialTest : public TimeSyncTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(TimeSyncDenialTest, EndsTheScheduleUntilAServerIsChosenAgain) {
    view.selectIntervalEntry(2); // "300"
    startRunning();
    const int closes = socket.closes;
    socket.deliverFromServer(kissOfDeath(originOf(socket.sent.back()), GetParam()));

    EXPECT_EQ(view.status(), std::string("kiss-o'-death ") + GetParam() +
                                 ": time.nist.gov refuses to serve, please select another server");
    EXPECT_EQ(sync.state(), SyncState::Idle);
    EXPECT_EQ(view.serversIndex, -1);
    EXPECT_EQ(view.interval, 2);
    EXPECT_EQ(socket.closes, closes + 1);
    ticks(400);
    EXPECT_EQ(socket.sent.size(), 1u);

    view.selectServerEntry(kNist);
    ticks(1);
    EXPECT_EQ(sync.state(), SyncState::Running);
    EXPECT_EQ(socket.sent.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(KissCodes, TimeSyncDenialTest, ::testing::Values("DENY", "RSTR"));

TEST_F(TimeSyncTest, RateDoublesTheIntervalBeforeTheNextRequest) {
    startRunning(); // the first request at once, 29 s to the next
    socket.deliverFromServer(kissOfDeath(originOf(socket.sent.back()), "RATE"));
    EXPECT_EQ(view.status(), "reply refused: kiss-o'-death RATE.");
    EXPECT_EQ(sync.state(), SyncState::Running);
    ticks(59);
    EXPECT_EQ(socket.sent.size(), 1u);
    EXPECT_EQ(view.status(), "1 secs. to next request...");
    ticks(1);
    ASSERT_EQ(socket.sent.size(), 2u);

    // Again: 120 s. A good reply does not shorten it again.
    socket.deliverFromServer(kissOfDeath(originOf(socket.sent.back()), "RATE"));
    EXPECT_EQ(sync.secondsToNext(), 120);
    ticks(119);
    socket.deliverFromServer(answer(101.600, 101.601)); // answers nothing: refused
    ticks(1);
    ASSERT_EQ(socket.sent.size(), 3u);
    socket.deliverFromServer(answer(101.600, 101.601));
    EXPECT_EQ(view.status(), "time received.");
    EXPECT_EQ(sync.secondsToNext(), 120);

    // A server chosen again starts from the chosen interval.
    view.selectServerEntry(kPtb);
    ticks(1);
    EXPECT_EQ(view.status(), "119 secs. to next request...");
    ticks(119);
    EXPECT_EQ(sync.secondsToNext(), 30);
}

TEST_F(TimeSyncTest, RateStretchesTheIntervalUpToNtpsLongest) {
    view.selectIntervalEntry(4); // "30000"
    startRunning();
    for (int expected : {60000, 120000, 131072, 131072}) {
        sync.requestTime();
        socket.deliverFromServer(kissOfDeath(originOf(socket.sent.back()), "RATE"));
        EXPECT_EQ(sync.secondsToNext(), expected);
    }
}

// A local clock reset to 1970, 70 years behind a server after the 2036 wrap: more than half
// an era, which only the placement of the server's stamps can tell from 66 years ahead.
TEST_F(TimeSyncTest, AClockDecadesOffIsSteppedByTheWholeOffset) {
    clock.utc = DateTimeValue::fromCalendar({1970, 1, 1, 0, 0, 0, 0});
    clock.local = DateTimeValue::fromCalendar({1970, 1, 1, 1, 0, 0, 0});
    view.tickSyncBox(true);
    startRunning();
    clock.advanceMs(3);
    const double server = 4417977600.0 - kExampleStart; // 2040-01-01 00:00:00 UTC
    socket.deliverFromServer(answer(server, server + 0.001));

    EXPECT_EQ(view.text(PageText::ClockError), "-2208988799.999");
    EXPECT_EQ(view.text(PageText::RoundTripTime), "2");
    EXPECT_EQ(clock.steps, std::vector<std::int64_t>{2208988799999000});
    ASSERT_TRUE(sync.serverTime());
    EXPECT_EQ(sync.serverTime()->calendar(), (CalendarTime{2040, 1, 1, 1, 0, 0, 2}));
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
