#include "QtTimerPort.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace kelvane {
namespace {

TEST(QtTimerPort, TicksOnThisThreadUntilStoppedAndRestartsFromNow) {
    QtTimerPort timers;
    const std::unique_ptr<PeriodicTimer> timer = timers.createTimer();
    EXPECT_FALSE(timer->isActive());

    int ticks = 0;
    QElapsedTimer sinceStart;
    qint64 firstTickMs = -1;
    timer->start(50, [&] {
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        if (++ticks == 1)
            firstTickMs = sinceStart.elapsed();
    });
    sinceStart.start();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(ticks, 0) << "no tick inside the start";
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 10000));
    EXPECT_GE(firstTickMs, 50) << "a precise timer never fires early";

    timer->stop();
    EXPECT_FALSE(timer->isActive());
    const int atStop = ticks;
    QTest::qWait(200);
    EXPECT_EQ(ticks, atStop);

    bool restarted = false;
    timer->start(20, [&] { restarted = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return restarted; }, 10000));
    EXPECT_EQ(ticks, atStop) << "the new tick replaced the old one";
}

} // namespace
} // namespace kelvane
