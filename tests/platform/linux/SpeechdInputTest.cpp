// While a sentence is spoken, a key pressed on the desktop's display waits until the
// sentence has been spoken, then arrives. The daemon is the fake one (no sound), so only the
// display is shared with other tests.
#include "FakeSpeechd.h"
#include "SpeechdSpeechPort.h"

#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

using ::testing::NotNull;

// Real windows on the desktop's display, so that key presses come from the X server as a
// user's do; the test main falls back to offscreen otherwise.
const bool g_onDisplay = [] {
    if (qEnvironmentVariableIsSet("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

TEST(SpeechdInput, KeysWaitUntilTheSentenceHasBeenSpoken) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display: run inside scripts/headless-desktop";
    QTemporaryDir dir;
    FakeSpeechd fake(dir, QStringLiteral("normal"), 1500);
    ASSERT_TRUE(fake.isReady());

    QWidget widget;
    widget.setFocusPolicy(Qt::StrongFocus);
    widget.resize(200, 100);
    widget.show();
    widget.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
    widget.setFocus();
    struct KeyCounter final : QObject {
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress)
                ++count;
            return false;
        }
        int count = 0;
    } keys;
    widget.installEventFilter(&keys);

    SpeechdSpeechPort::Options options;
    options.autospawn = false;
    SpeechdSpeechPort port(options);
    auto voice = port.createVoice();
    ASSERT_THAT(voice, NotNull());
    // Sent to this window only, so that no other test's window gets it.
    const QString window = QString::number(widget.winId());
    QTimer::singleShot(200, [window] {
        QProcess::startDetached(
            QStringLiteral("xdotool"),
            {QStringLiteral("key"), QStringLiteral("--window"), window, QStringLiteral("space")});
    });
    int keysWhileSpeaking = -1;
    QTimer::singleShot(1000, [&] { keysWhileSpeaking = keys.count; });
    EXPECT_TRUE(voice->speak("Your computer will shut down in 20 seconds"));
    EXPECT_EQ(keysWhileSpeaking, 0) << "a key was handled in the middle of the sentence";

    QElapsedTimer timer;
    timer.start();
    while (keys.count == 0 && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(keys.count, 1) << "the key pressed meanwhile was lost";
}

} // namespace
} // namespace kelvane::testing
