#include "SplashWindow.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

TEST(Splash, IsAFramelessOnTopWindowWithItsPictureAndTimer) {
    SplashWindow splash;
    EXPECT_EQ(splash.size(), QSize(400, 322));
    EXPECT_EQ(splash.windowTitle(), "Splash");
    const Qt::WindowFlags flags = splash.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(splash.pictureLabel()->objectName(), "Image1");
    EXPECT_EQ(splash.pictureLabel()->geometry(), QRect(0, 0, 401, 337));
    EXPECT_EQ(splash.pictureLabel()->pixmap().size(), QSize(401, 337));
    EXPECT_EQ(splash.hideTimer().interval(), 2000);
    EXPECT_TRUE(splash.hideTimer().isActive()) << "the hide timer starts with the window";
}

TEST(Splash, ThePictureTheBuildPacksUnpacksToTheDrawnOneAndShows) {
    const QImage drawn = SplashWindow::picture().toImage().convertToFormat(QImage::Format_RGB32);
    const QByteArray packed = SplashWindow::packPicture(drawn);
    ASSERT_FALSE(packed.isEmpty());
    const auto* bytes = reinterpret_cast<const unsigned char*>(packed.constData());
    const QImage unpacked =
        SplashWindow::unpackPicture(bytes, static_cast<std::size_t>(packed.size()));
    EXPECT_EQ(unpacked, drawn);

    SplashWindow splash(QPixmap::fromImage(unpacked));
    EXPECT_EQ(splash.pictureLabel()->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              drawn);

    // Bytes that are not a whole packed picture unpack to nothing, and the splash draws.
    EXPECT_TRUE(
        SplashWindow::unpackPicture(bytes, static_cast<std::size_t>(packed.size()) / 2).isNull());
    const unsigned char garbage[] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(SplashWindow::unpackPicture(garbage, sizeof garbage).isNull());
    EXPECT_TRUE(SplashWindow::packPicture(QImage(QSize(10, 10), QImage::Format_RGB32)).isEmpty());
}

TEST(Splash, ShowsCentredOnTheScreenWithItsPictureNamedForScreenReaders) {
    SplashWindow splash;
    splash.showAndPaint();
    EXPECT_TRUE(splash.isVisible());
    const QRect screen = splash.screen()->geometry();
    EXPECT_LE((splash.geometry().center() - screen.center()).manhattanLength(), 1);
    EXPECT_EQ(splash.pictureLabel()->accessibleName(), "Kelvane PRO 0.8");
}

TEST(Splash, TheHideTimersTickHidesTheSplashAndStopsTheTimer) {
    SplashWindow splash;
    splash.showAndPaint();
    QSignalSpy hidden(&splash, &SplashWindow::splashHidden);
    splash.hideSplash();
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.hideTimer().isActive());
    EXPECT_EQ(hidden.count(), 1);
}

TEST(Splash, TheWaitProcessesMessagesUntilTheTickStopsTheTimer) {
    SplashWindow splash;
    splash.showAndPaint();
    // Stand-ins for the hide timer's tick and for other pending messages, without waiting 2 s.
    bool otherMessageHandled = false;
    QTimer::singleShot(0, &splash, [&] { otherMessageHandled = true; });
    QTimer::singleShot(0, &splash, [&] {
        EXPECT_TRUE(splash.isVisible()) << "the splash shows during the wait";
        splash.hideSplash();
    });
    splash.waitUntilHidden();
    EXPECT_TRUE(otherMessageHandled);
    EXPECT_FALSE(splash.hideTimer().isActive());
    EXPECT_FALSE(splash.isVisible());
}

TEST(Splash, TheWaitEndsAtOnceWhenTheTimerHasAlreadyStopped) {
    SplashWindow splash;
    splash.hideSplash();
    splash.waitUntilHidden(); // must not block
    EXPECT_FALSE(splash.hideTimer().isActive());
}

// The session manager's "die" comes as the application's Quit event; from then on every event
// loop returns at once, and the wait used to spin at full speed for ever.
TEST(Splash, AQuitDuringTheWaitEndsIt) {
    SplashWindow splash;
    splash.showAndPaint();
    QTimer::singleShot(0, &splash, [] {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(splash.waitUntilHidden());
    EXPECT_LT(clock.elapsed(), SplashWindow::kShowMs / 2);
    // The application's own loop clears the quit for the tests that follow.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

} // namespace
} // namespace kelvane::testing
