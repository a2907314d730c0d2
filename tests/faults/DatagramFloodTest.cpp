#include "AlertSettings.h"
#include "CountingSocket.h"
#include "FakeKeepAwake.h"
#include "FakeMessageBox.h"
#include "FakePowerPort.h"
#include "FakeSoundPort.h"
#include "LoopbackNamespace.h"
#include "PowerActions.h"
#include "QtTimerPort.h"
#include "Scheduler.h"
#include "SystemTimePage.h"
#include "TimePeers.h"
#include "TimeSync.h"
#include "TimeSyncFakes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// A flood of datagrams at the System time page's real socket while it waits for the
// server's answer, on the same event loop as the countdown's real one-second tick: 10,000
// from strangers (answers to the very request among them) and 10,000 from the server's own
// address and port with stamps that answer nothing. The countdown keeps its time, nothing is
// believed, and the server's real answer afterwards still is. A loopback-only namespace lets
// the test be the server on 127.0.0.1:123.

namespace kelvane::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFromEach = 10000;
// The flood is spread over this long, so that it meets several ticks.
constexpr auto kFloodFor = std::chrono::milliseconds(3000);
constexpr int kBatch = 100;
// How late a tick may come while the flood lasts.
constexpr auto kLatenessBound = std::chrono::milliseconds(50);

// When the countdown label changed: one entry a tick.
class TickTimes final : public SchedulerView {
public:
    void showCountdown(const std::string&) override { times.push_back(Clock::now()); }
    void showActionCaption(const std::string&) override {}
    void showTimeGroupCaption(const std::string&) override {}
    void showTrayHint(const std::string&) override {}
    void showApplicationTitle(const std::string&) override {}
    void showWindowCaption(const std::string&) override {}
    void showCheckedAction(PowerAction) override {}
    void showMainPageIfSettingsShowing() override {}
    void closeMainWindow() override {}
    std::vector<Clock::time_point> times;
};

// A datagram socket of the flood thread's, bound to `address`:`port` (0: any port).
int boundSocket(const char* address, std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    ::inet_pton(AF_INET, address, &at.sin_addr);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
        std::perror("bind");
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

// A reply of 48 bytes with plausible stamps of now, answering the request whose transmit
// stamp was `origin`.
std::vector<std::uint8_t> reply(const std::uint8_t* origin) {
    std::vector<std::uint8_t> r(48, 0);
    r[0] = 0x24; // version 4, server
    r[1] = 2;
    std::copy(origin, origin + 8, r.begin() + 24);
    const auto now = static_cast<std::uint64_t>(QDateTime::currentSecsSinceEpoch()) + 2208988800u;
    for (int at : {32, 40})
        for (int i = 0; i < 4; ++i)
            r[static_cast<std::size_t>(at + i)] =
                static_cast<std::uint8_t>((now >> (24 - 8 * i)) & 0xFF);
    return r;
}

// The server's side, on a thread of its own so that sending never waits for the page: it
// reads the page's request, floods when told, and answers for real when told.
class Flood final {
public:
    Flood()
        : m_server(boundSocket("127.0.0.1", 123))
        , m_strangers{boundSocket("127.0.0.2", 123), boundSocket("127.0.0.1", 0)} {}
    ~Flood() {
        m_go = m_answer = m_quit = true;
        if (m_thread.joinable())
            m_thread.join();
        for (int fd : {m_server, m_strangers[0], m_strangers[1]})
            if (fd >= 0)
                ::close(fd);
    }
    Flood(const Flood&) = delete;
    Flood& operator=(const Flood&) = delete;

    bool isReady() const { return m_server >= 0 && m_strangers[0] >= 0 && m_strangers[1] >= 0; }
    void start() {
        m_thread = std::thread([this] { run(); });
    }

    std::atomic<bool> requestSeen{false};
    std::atomic<bool> flooded{false};
    std::atomic<bool> answered{false};
    void go() { m_go = true; }
    void answer() { m_answer = true; }

private:
    void run() {
        timeval wait{8, 0};
        ::setsockopt(m_server, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        std::uint8_t request[100];
        sockaddr_in client{};
        socklen_t length = sizeof client;
        if (::recvfrom(m_server, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&client),
                       &length) != 48)
            return;
        requestSeen = true;
        while (!m_go)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));

        std::mt19937 random(std::random_device{}());
        const auto sendTo = [&client](int fd, const std::vector<std::uint8_t>& d) {
            ::sendto(fd, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&client),
                     sizeof client);
        };
        const Clock::time_point began = Clock::now();
        const int batches = kFromEach / kBatch;
        for (int b = 0; b < batches && !m_quit; ++b) {
            for (int i = 0; i < kBatch; ++i) {
                // Strangers answer the very request; the server's address answers another one
                // (or none: a zero origin).
                sendTo(m_strangers[static_cast<std::size_t>(i % 2)], reply(request + 40));
                std::uint8_t other[8];
                for (auto& byte : other)
                    byte = static_cast<std::uint8_t>(i % 3 == 0 ? 0 : random());
                sendTo(m_server, reply(other));
            }
            std::this_thread::sleep_until(began + kFloodFor * (b + 1) / batches);
        }
        flooded = true;
        while (!m_answer)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!m_quit)
            sendTo(m_server, reply(request + 40));
        answered = true;
    }

    int m_server;
    int m_strangers[2];
    std::atomic<bool> m_go{false};
    std::atomic<bool> m_answer{false};
    std::atomic<bool> m_quit{false};
    std::thread m_thread;
};

TEST(DatagramFloodTest, TheCountdownKeepsItsTimeAndNothingIsBelieved) {
    KELVANE_REQUIRE_LOOPBACK_NAMESPACE();
    ASSERT_TRUE(setHosts(QStringLiteral("127.0.0.1 localhost\n127.0.0.1 time.nist.gov\n")));
    Flood flood;
    ASSERT_TRUE(flood.isReady());
    flood.start();

    QtTimerPort timers;
    FakePowerPort power;
    FakeMessageBox messages;
    FakeSoundPort sound;
    FakeKeepAwake keepAwake;
    AlertSettings alerts;
    PowerActions actions(power, messages);
    Scheduler scheduler(actions, sound, keepAwake, alerts, timers);
    TickTimes ticks;
    scheduler.setView(&ticks);
    scheduler.hoursEdit().setValue(1);
    scheduler.minutesEdit().setValue(0);
    scheduler.minutesEditLeft();
    scheduler.startCountdown(StartFrom::Button);

    CountingSocket socket;
    RecordingClock clock;
    FakeOnline detector;
    TimeSync sync(socket, clock, detector, messages, timers);
    SystemTimePage page(sync);
    page.findChild<QCheckBox*>(QStringLiteral("cbSync"))->setChecked(true);
    sync.syncPageEntered();
    page.findChild<QComboBox*>(QStringLiteral("cbServers"))->setCurrentIndex(kNistEntry);
    ASSERT_TRUE(waitInEventLoop([&] { return flood.requestSeen.load(); }));

    // The countdown's grid: the earliest of a few ticks before the flood.
    ticks.times.clear();
    ASSERT_TRUE(waitInEventLoop([&] { return ticks.times.size() >= 3; }, 5000));
    const Clock::time_point grid = ticks.times.front();
    const std::size_t before = ticks.times.size();
    flood.go();
    ASSERT_TRUE(waitInEventLoop([&] { return flood.flooded.load(); }, 20000));
    waitInEventLoop([] { return false; }, 1500);

    auto latest = Clock::duration::zero();
    for (std::size_t i = before; i < ticks.times.size(); ++i) {
        const auto sinceGrid = ticks.times[i] - grid;
        const auto seconds = std::chrono::round<std::chrono::seconds>(sinceGrid);
        latest = std::max(latest, sinceGrid - seconds);
    }
    const auto latestMs = std::chrono::duration<double, std::milli>(latest).count();
    std::printf("%d datagrams from strangers and %d from the server's address over %lld ms; "
                "the page read %d; %zu ticks meanwhile, the latest %.1f ms late\n",
                kFromEach, kFromEach, static_cast<long long>(kFloodFor.count()), socket.read,
                ticks.times.size() - before, latestMs);
    EXPECT_GE(ticks.times.size() - before, 4u);
    EXPECT_LT(latest, kLatenessBound) << latestMs << " ms";
    EXPECT_GT(socket.read, 0) << "the server's datagrams never reached the page";
    EXPECT_LE(socket.read, kFromEach) << "strangers' datagrams reached the page";
    EXPECT_TRUE(clock.steps.empty());
    EXPECT_TRUE(page.findChild<QLineEdit*>(QStringLiteral("edtError"))->text().isEmpty());
    EXPECT_FALSE(page.timeSync().serverTime());

    // The server's real answer still goes through.
    flood.answer();
    ASSERT_TRUE(waitInEventLoop([&] { return !clock.steps.empty(); }));
    EXPECT_EQ(clock.steps.size(), 1u);
    EXPECT_FALSE(page.findChild<QLineEdit*>(QStringLiteral("edtError"))->text().isEmpty());
}

} // namespace
} // namespace kelvane::testing
