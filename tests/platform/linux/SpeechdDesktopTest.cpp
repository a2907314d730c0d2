// The speech adapter against the headless desktop's speech-dispatcher (espeak-ng into the
// PulseAudio null sink), recorded from the sink's monitor.
#include "DesktopSpeech.h"
#include "SinkRecorder.h"
#include "SpeechdSpeechPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

using ::testing::Ge;
using ::testing::IsNull;
using ::testing::Lt;
using ::testing::NotNull;

const std::string kWarning = "Your computer will shut down in 20 seconds";

class SpeechdDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto why = speechUnavailableReason())
            GTEST_SKIP() << why->toStdString();
        ASSERT_TRUE(headlessDesktop("start-speech"));
    }
    void TearDown() override {
        if (!IsSkipped()) {
            EXPECT_TRUE(headlessDesktop("start-speech")) << "the desktop keeps its daemon";
        }
    }

    QTemporaryDir m_dir;
    SpeechdSpeechPort m_port; // SPEECHD_ADDRESS is set: it never spawns a daemon
};

TEST_F(SpeechdDesktopTest, SpokenSentenceReachesTheSink) {
    SinkRecorder recorder(m_dir.filePath(QStringLiteral("sink.raw")));
    ASSERT_TRUE(recorder.start());
    auto voice = m_port.createVoice();
    ASSERT_THAT(voice, NotNull());
    EXPECT_TRUE(voice->speak(kWarning));
    voice.reset();
    runEventLoopFor(0.3);

    const auto heard = recorder.stop(0.5);
    ASSERT_TRUE(heard);
    ASSERT_FALSE(heard->silent());
    // espeak-ng speaks the sentence in about 2.5 s.
    EXPECT_THAT(heard->span, Ge(1.5));
    EXPECT_THAT(heard->rms, Ge(0.02));
}

TEST_F(SpeechdDesktopTest, StoppedDaemonGivesNoVoiceAtOnceAndARestartedOneSpeaksAgain) {
    ASSERT_TRUE(headlessDesktop("stop-speech"));
    QElapsedTimer timer;
    timer.start();
    EXPECT_THAT(m_port.createVoice(), IsNull());
    EXPECT_THAT(timer.elapsed(), Lt(2500)) << "the connection's time-out is 3 s";

    ASSERT_TRUE(headlessDesktop("start-speech"));
    auto voice = m_port.createVoice();
    ASSERT_THAT(voice, NotNull());
    EXPECT_TRUE(voice->speak("Back again"));
}

TEST_F(SpeechdDesktopTest, DaemonStoppedMidSentenceEndsTheWaitWithFalse) {
    auto voice = m_port.createVoice();
    ASSERT_THAT(voice, NotNull());
    // Timers run while the sentence is spoken: this one stops the daemon in the middle.
    QElapsedTimer sinceStop;
    QProcess stopper;
    QTimer::singleShot(800, [&] {
        sinceStop.start();
        stopper.start(headlessDesktopScript(),
                      {QStringLiteral("stop-speech"), qEnvironmentVariable("KELVANE_DESKTOP")});
    });
    EXPECT_FALSE(voice->speak(kWarning));
    const qint64 waited = sinceStop.isValid() ? sinceStop.elapsed() : -1;
    // The daemon has gone, socket and all, before the next one starts. The stop may have ended
    // while the sentence did (waitForFinished then answers false at once).
    if (stopper.state() != QProcess::NotRunning) {
        EXPECT_TRUE(stopper.waitForFinished(10000));
    }
    EXPECT_EQ(stopper.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(stopper.exitCode(), 0);
    ASSERT_GE(waited, 0) << "the sentence ended before the daemon was stopped";
    // The sentence's time-out is about 10 s.
    EXPECT_THAT(waited, Lt(5000)) << "waited for the time-out instead";
}

} // namespace
} // namespace kelvane::testing
