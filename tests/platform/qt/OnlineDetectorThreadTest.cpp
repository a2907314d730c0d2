#include "HostLookupPort.h"
#include "OnlineDetector.h"
#include "QtTimerPort.h"
#include "ThreadRunner.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>

// The detector as the program wires it: Qt's timer on this thread, the lookups on a thread of
// their own, their results applied back here.

namespace kelvane {
namespace {

class ThreadedHosts final : public HostLookupPort {
public:
    std::atomic<int> lookups{0};
    std::atomic<int> delayMs{0};

    std::optional<std::string> hostName() override { return std::string("kelvane-box"); }
    std::optional<std::vector<std::string>> lookupIPv4(const std::string&) override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_threads.push_back(QThread::currentThread());
        }
        ++lookups;
        if (delayMs > 0)
            QThread::msleep(static_cast<unsigned long>(delayMs.load()));
        return std::vector<std::string>{"192.0.2.7"};
    }
    std::vector<QThread*> threads() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads;
    }

private:
    std::mutex m_mutex;
    std::vector<QThread*> m_threads;
};

struct WiredDetector {
    explicit WiredDetector(HostLookupPort& hosts)
        : detector(hosts, nullptr, timers, lookups) {}

    QtTimerPort timers;
    ThreadRunner lookups;
    OnlineDetector detector;
};

TEST(OnlineDetectorThread, LooksUpOffThisThreadAndReportsOnIt) {
    ThreadedHosts hosts;
    WiredDetector detector(hosts);
    std::vector<QThread*> changedOn;
    detector.detector.setChangedHandler(
        [&](OnlineDetector&) { changedOn.push_back(QThread::currentThread()); });
    EXPECT_FALSE(detector.detector.isOnline());

    ASSERT_TRUE(QTest::qWaitFor([&] { return detector.detector.isOnline(); }, 3000));
    ASSERT_FALSE(hosts.threads().empty());
    for (QThread* thread : hosts.threads())
        EXPECT_NE(thread, QThread::currentThread());
    ASSERT_FALSE(changedOn.empty());
    for (QThread* thread : changedOn)
        EXPECT_EQ(thread, QThread::currentThread());
}

TEST(OnlineDetectorThread, ASlowLookupNeitherBlocksThisThreadNorPilesUp) {
    ThreadedHosts hosts;
    hosts.delayMs = 1200;
    WiredDetector detector(hosts);
    detector.detector.setPollInterval(100);

    // The longest pause of this thread's event loop: a lookup on it would stop the loop for
    // the lookup's 1.2 s.
    QElapsedTimer sinceBeat;
    qint64 longestPauseMs = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout,
                     [&] { longestPauseMs = std::max(longestPauseMs, sinceBeat.restart()); });
    sinceBeat.start();
    heartbeat.start(10);
    QTest::qWait(1500);
    // One tick's two lookups run one after the other; the ticks meanwhile were dropped.
    EXPECT_LE(hosts.lookups.load(), 2);
    EXPECT_LT(longestPauseMs, 800) << "the event loop kept running";
}

TEST(OnlineDetectorThread, GoesAwayWhileALookupRuns) {
    ThreadedHosts hosts;
    hosts.delayMs = 300;
    bool changed = false;
    {
        WiredDetector detector(hosts);
        detector.detector.setChangedHandler([&](OnlineDetector&) { changed = true; });
        detector.detector.setPollInterval(10);
        ASSERT_TRUE(QTest::qWaitFor([&] { return hosts.lookups.load() > 0; }, 2000));
    }
    QTest::qWait(500);
    EXPECT_FALSE(changed);
}

} // namespace
} // namespace kelvane
