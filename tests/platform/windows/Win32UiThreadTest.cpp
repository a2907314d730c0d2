#include "Win32ThreadRunner.h"
#include "Win32TimerPort.h"
#include "Win32UiQueue.h"

#include <atomic>
#include <gmock/gmock.h>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;

// Runs this thread's messages until `done` holds or `timeoutMs` has passed.
bool pumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const ULONGLONG until = GetTickCount64() + timeoutMs;
    while (!done()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= until)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(until - now), QS_ALLINPUT);
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

// How far a timer got: for a failure's message.
std::string ticksSoFar(const std::vector<double>& ticks) {
    return std::to_string(ticks.size()) + " ticks, the last at " +
           std::to_string(ticks.empty() ? 0.0 : ticks.back()) + " ms";
}

void pumpFor(DWORD ms) {
    pumpUntil([] { return false; }, ms);
}

TEST(Win32Timers, TickOnTheirScheduleNeverEarlyAndStopForGood) {
    Win32TimerPort port;
    auto timer = port.createTimer();
    std::vector<double> ticks;
    const double start = Win32TimerPort::nowMs();
    timer->start(50, [&] { ticks.push_back(Win32TimerPort::nowMs() - start); });
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(ticks.empty()) << "never inside start()";
    ASSERT_TRUE(pumpUntil([&] { return ticks.size() >= 20; }, 20000)) << ticksSoFar(ticks);
    timer->stop();
    EXPECT_FALSE(timer->isActive());

    for (std::size_t n = 0; n < ticks.size(); ++n)
        EXPECT_GE(ticks[n], 50.0 * static_cast<double>(n + 1) - 0.5) << "tick " << n << " early";
    // Twenty ticks on a 50 ms grid: without a build-up of delays they end near one second
    // (each late tick is late on its own); the room is for a loaded machine.
    EXPECT_LT(ticks[19], 1000.0 + 2000.0);

    const std::size_t counted = ticks.size();
    pumpFor(200);
    EXPECT_EQ(ticks.size(), counted) << "no tick after stop()";
}

TEST(Win32Timers, TicksMissedWhileTheThreadIsBlockedAreDropped) {
    Win32TimerPort port;
    auto timer = port.createTimer();
    std::vector<double> ticks;
    const double start = Win32TimerPort::nowMs();
    timer->start(100, [&] {
        ticks.push_back(Win32TimerPort::nowMs() - start);
        if (ticks.size() == 1)
            Sleep(450); // a spoken sentence, a window animation
    });
    ASSERT_TRUE(pumpUntil([&] { return ticks.size() >= 3; }, 20000)) << ticksSoFar(ticks);
    timer->stop();
    // The four ticks due while it was blocked come as one, late; the next is on the grid
    // again, not made up.
    EXPECT_GE(ticks[1], 550.0 - 0.5);
    EXPECT_GE(ticks[2], 600.0 - 0.5) << "no burst of made-up ticks";
}

TEST(Win32Timers, ATickMayStopRestartOrDestroyItsTimer) {
    Win32TimerPort port;
    auto stopping = port.createTimer();
    auto other = port.createTimer();
    int stops = 0;
    int others = 0;
    stopping->start(20, [&] {
        ++stops;
        stopping->stop();
    });
    other->start(30, [&] {
        if (++others == 2)
            other.reset();
    });
    ASSERT_TRUE(pumpUntil([&] { return !other; }, 10000));
    pumpFor(150);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(others, 2);

    int restarts = 0;
    stopping->start(20, [&] {
        if (++restarts < 3)
            stopping->start(20, [&] { ++restarts; });
    });
    ASSERT_TRUE(pumpUntil([&] { return restarts >= 3; }, 10000));
}

TEST(Win32UiQueueTest, RunsWorkFromOtherThreadsOnItsOwnInOrder) {
    Win32UiQueue queue;
    const DWORD uiThread = GetCurrentThreadId();
    std::vector<int> order;
    std::vector<DWORD> threads;
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i)
            queue.post([&, i] {
                order.push_back(i);
                threads.push_back(GetCurrentThreadId());
            });
    });
    worker.join();
    EXPECT_TRUE(order.empty()) << "nothing runs until the loop does";
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 50; }, 10000)) << order.size();
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    for (DWORD thread : threads)
        EXPECT_EQ(thread, uiThread);
}

TEST(Win32UiQueueTest, WorkPostedToAQueueThatIsGoneIsDropped) {
    auto queue = std::make_unique<Win32UiQueue>();
    const Win32UiQueue::Poster poster = queue->poster();
    bool ran = false;
    queue->post([&] { ran = true; });
    queue.reset();
    poster.post([&] { ran = true; });
    pumpFor(100);
    EXPECT_FALSE(ran);
}

TEST(Win32ThreadRunnerTest, WorksOffTheThreadAndAnswersOnIt) {
    Win32ThreadRunner runner;
    const DWORD uiThread = GetCurrentThreadId();
    std::atomic<DWORD> workThread{0};
    DWORD doneThread = 0;
    std::vector<std::string> steps;
    runner.run([&] { workThread = GetCurrentThreadId(); },
               [&] {
                   doneThread = GetCurrentThreadId();
                   steps.push_back("first done");
               });
    runner.run([] {}, [&] { steps.push_back("second done"); });
    ASSERT_TRUE(pumpUntil([&] { return steps.size() == 2; }, 10000));
    EXPECT_NE(workThread.load(), uiThread);
    EXPECT_EQ(doneThread, uiThread);
    EXPECT_THAT(steps, ElementsAre("first done", "second done"));
}

TEST(Win32ThreadRunnerTest, WaitsForRunningWorkAndDropsItsAnswerWhenGone) {
    std::atomic<bool> finished{false};
    bool answered = false;
    {
        Win32ThreadRunner runner;
        runner.run(
            [&] {
                Sleep(200);
                finished = true;
            },
            [&] { answered = true; });
        Sleep(50); // the work has begun
    }
    EXPECT_TRUE(finished) << "the destructor waited";
    pumpFor(100);
    EXPECT_FALSE(answered);
}

} // namespace
} // namespace kelvane::testing
