// The warnings with the real sound and speech adapters on the headless desktop: what the
// buttons of the alert window and the previews do to what reaches the null sink, and the
// spoken warning with speech-dispatcher running and stopped. Skips without the desktop.
#include "AlertWindow.h"
#include "DesktopSpeech.h"
#include "QtSoundPort.h"
#include "SinkRecorder.h"
#include "SoundWorker.h"
#include "SpeechdSpeechPort.h"
#include "WarningsRig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>

namespace kelvane::testing {
namespace {

using ::testing::Ge;
using ::testing::Gt;
using ::testing::IsEmpty;
using ::testing::Lt;
using ::testing::SizeIs;
using ::testing::StartsWith;

// 500 ms of a 440 Hz tone, 16-bit stereo at 48 kHz, at half of full scale.
std::string toneWav() {
    const auto le = [](std::uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    const std::uint32_t rate = 48000, frames = rate / 2;
    std::string samples;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int16_t>(16383 * std::sin(2 * M_PI * 440 * i / rate));
        samples += le(static_cast<std::uint16_t>(v), 2) + le(static_cast<std::uint16_t>(v), 2);
    }
    const std::string fmt =
        le(1, 2) + le(2, 2) + le(rate, 4) + le(rate * 4, 4) + le(4, 2) + le(16, 2);
    const std::string body = "WAVE" + std::string("fmt ") + le(16, 4) + fmt + "data" +
                             le(static_cast<std::uint32_t>(samples.size()), 4) + samples;
    return "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

bool runUntil(const std::function<bool()>& done, double seconds) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < seconds * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The program's sound adapter, with the audio module's player linked in.
class WorkerSoundPort final : public SoundPort {
public:
    void playSound(const std::optional<std::string>& name, std::uint32_t flags) override {
        m_port.playSound(name, flags);
    }
    bool isIdle() const { return m_port.isIdle(); }

private:
    QtSoundPort m_port{&SoundWorker::create};
};

class WarningsOnTheDesktop : public ::testing::Test,
                             public BasicWarningsRig<WorkerSoundPort, SpeechdSpeechPort> {
protected:
    void SetUp() override {
        if (const auto why = speechUnavailableReason())
            GTEST_SKIP() << why->toStdString();
        ASSERT_TRUE(headlessDesktop("start-speech"));
        const QString tone = m_dir.filePath(QStringLiteral("tone500.wav"));
        QFile out(tone);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        const std::string bytes = toneWav();
        out.write(bytes.data(), static_cast<qint64>(bytes.size()));
        out.close();
        alerts.setAudioFile(tone.toStdString());
        warnings.setAlertWindow(&m_form);
        // As the program wires it.
        QObject::connect(&m_form, &AlertWindow::cancelTimerClicked,
                         [this] { scheduler.cancelTimer(); });
        m_recorder = std::make_unique<SinkRecorder>(m_dir.filePath(QStringLiteral("sink.raw")));
        ASSERT_TRUE(m_recorder->start());
    }

    void TearDown() override {
        warnings.setAlertWindow(nullptr);
        if (!IsSkipped()) {
            EXPECT_TRUE(headlessDesktop("start-speech")) << "the desktop keeps its daemon";
        }
    }

    SinkRecorder::Heard heard(double gap) {
        const auto result = m_recorder->stop(gap);
        EXPECT_TRUE(result.has_value());
        return result.value_or(SinkRecorder::Heard{});
    }

    QTemporaryDir m_dir;
    QWidget m_mainWindow;
    AlertWindow m_form{warnings, &m_mainWindow};
    std::unique_ptr<SinkRecorder> m_recorder;
};

struct ButtonCase {
    const char* name;
    QPushButton* (AlertWindow::*button)() const;
    bool countdownGoesOn;
};

void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class AlertButtons : public WarningsOnTheDesktop,
                     public ::testing::WithParamInterface<ButtonCase> {};

// The visual-and-audio warning with "Loop sound": the window opens, the sound loops past
// two lengths without a gap, and the button silences it at once.
TEST_P(AlertButtons, SilenceALoopedWarning) {
    alerts.setKind(AlertKind::VisualAndAudio);
    alerts.setLoopSound(true);
    runToLeadTime();
    ticks(1);
    ASSERT_TRUE(m_form.isVisible());
    runEventLoopFor(1.3);
    const double pressedAt = SinkRecorder::monotonicNow();
    QTest::mouseClick((m_form.*GetParam().button)(), Qt::LeftButton);
    ASSERT_TRUE(runUntil([this] { return sound.isIdle(); }, 2));
    // A loop that went on would be heard for the whole second; what the sink still holds,
    // and a busy machine, account for a few tenths.
    runEventLoopFor(1.0);

    const auto out = heard(0.05);
    ASSERT_THAT(out.segments, SizeIs(1));
    EXPECT_THAT(out.span, Ge(1.1));
    ASSERT_TRUE(out.lastMonotonic);
    EXPECT_THAT(*out.lastMonotonic - pressedAt, Lt(0.35)) << "heard after the button";
    EXPECT_FALSE(m_form.isVisible());
    EXPECT_EQ(scheduler.state().running, GetParam().countdownGoesOn ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, AlertButtons,
    ::testing::Values(ButtonCase{"IgnoreWarning", &AlertWindow::ignoreButton, true},
                      ButtonCase{"CancelTimer", &AlertWindow::cancelButton, false}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(WarningsOnTheDesktop, TheSoundPreviewPlaysTheFileOnceThoughLoopIsChecked) {
    alerts.setLoopSound(true);
    warnings.previewSound();
    ASSERT_TRUE(runUntil([this] { return sound.isIdle(); }, 5));
    runEventLoopFor(0.3);

    const auto out = heard(0.005);
    ASSERT_THAT(out.segments, SizeIs(1));
    // Once: a loop would sound on past its length; a busy machine may stretch it a little.
    EXPECT_THAT(out.span, Ge(0.49));
    EXPECT_THAT(out.span, Lt(0.55));
}

// The tick speaks the warning; the countdown waits for it, then goes on.
TEST_F(WarningsOnTheDesktop, TheVoiceWarningIsHeardAndTheCountdownGoesOn) {
    alerts.setKind(AlertKind::Voice);
    runToLeadTime();
    const double tickAt = SinkRecorder::monotonicNow();
    ticks(1);
    const double spokenAt = SinkRecorder::monotonicNow();
    EXPECT_THAT(messages.shown, IsEmpty());
    EXPECT_EQ(scheduler.countdownText(), "00 : 00 : 19");
    ticks(19);
    EXPECT_EQ(scheduler.countdownText(), "00 : 00 : 00");
    runEventLoopFor(0.3);

    const auto out = heard(0.5);
    ASSERT_FALSE(out.silent());
    ASSERT_TRUE(out.firstMonotonic && out.lastMonotonic);
    EXPECT_THAT(out.span, Ge(1.5)) << "the whole sentence";
    // Heard while the tick waited for it: after the tick began, and ending about when the
    // tick returned (the recorder's stamps may trail a loaded machine by a little; a tick
    // that returned at the start of the 2.5 s sentence would be seconds early).
    EXPECT_THAT(*out.firstMonotonic, Gt(tickAt)) << "spoken by the tick";
    EXPECT_THAT(*out.firstMonotonic, Lt(spokenAt)) << "heard before the tick returned";
    EXPECT_THAT(*out.lastMonotonic, Lt(spokenAt + 1.0)) << "the tick returned before the end";
}

TEST_F(WarningsOnTheDesktop, WithSpeechDispatcherStoppedTheTickShowsTheMessageAndGoesOn) {
    ASSERT_TRUE(headlessDesktop("stop-speech"));
    alerts.setKind(AlertKind::Voice);
    runToLeadTime();
    QElapsedTimer timer;
    timer.start();
    ticks(1);
    EXPECT_THAT(timer.elapsed(), Lt(2500)) << "no wait for a time-out";
    ASSERT_EQ(messages.shown.size(), 1u);
    // What failed and why, and the countdown does not wait for the box.
    EXPECT_THAT(messages.shown[0].text,
                StartsWith("Could not speak through speech-dispatcher: speech-dispatcher does "
                           "not answer at "));
    EXPECT_EQ(messages.shown[0].type, MessageType::Error);
    EXPECT_TRUE(messages.shown[0].skinned);
    EXPECT_FALSE(messages.shown[0].waited);
    ticks(20);
    EXPECT_EQ(power.exits.size(), 1u);
}

} // namespace
} // namespace kelvane::testing
