#include "splash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

TEST(Splash, IsAFramelessOnTopWindowWithItsPictureAndTimer) {
    TForm2 splash;
    EXPECT_EQ(splash.size(), QSize(400, 322));
    EXPECT_EQ(splash.windowTitle(), "Splash");
    const Qt::WindowFlags flags = splash.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(splash.Image1()->objectName(), "Image1");
    EXPECT_EQ(splash.Image1()->geometry(), QRect(0, 0, 401, 337));
    EXPECT_EQ(splash.Image1()->pixmap().size(), QSize(401, 337));
    EXPECT_EQ(splash.Timer1().interval(), 2000);
    EXPECT_TRUE(splash.Timer1().isActive()) << "FormCreate enables Timer1";
}

TEST(Splash, ShowsCentredOnTheScreen) {
    TForm2 splash;
    splash.showAndPaint();
    EXPECT_TRUE(splash.isVisible());
    const QRect screen = splash.screen()->geometry();
    EXPECT_LE((splash.geometry().center() - screen.center()).manhattanLength(), 1);
}

TEST(Splash, Timer1TimerHidesTheSplashAndDisablesTheTimer) {
    TForm2 splash;
    splash.showAndPaint();
    QSignalSpy disabled(&splash, &TForm2::timer1Disabled);
    splash.Timer1Timer();
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.Timer1().isActive());
    EXPECT_EQ(disabled.count(), 1);
}

TEST(Splash, TheWaitProcessesMessagesUntilTheTickDisablesTheTimer) {
    TForm2 splash;
    splash.showAndPaint();
    // Stand-ins for Timer1's tick and for other pending messages, without waiting 2 s.
    bool otherMessageHandled = false;
    QTimer::singleShot(0, &splash, [&] { otherMessageHandled = true; });
    QTimer::singleShot(0, &splash, [&] {
        EXPECT_TRUE(splash.isVisible()) << "the splash shows during the wait";
        splash.Timer1Timer();
    });
    splash.processMessagesWhileTimer1Enabled();
    EXPECT_TRUE(otherMessageHandled);
    EXPECT_FALSE(splash.Timer1().isActive());
    EXPECT_FALSE(splash.isVisible());
}

TEST(Splash, TheWaitEndsAtOnceWhenTheTimerIsAlreadyDisabled) {
    TForm2 splash;
    splash.Timer1Timer();
    splash.processMessagesWhileTimer1Enabled(); // must not block
    EXPECT_FALSE(splash.Timer1().isActive());
}

} // namespace
} // namespace kelvane::testing
