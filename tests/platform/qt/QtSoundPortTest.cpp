// The sound adapter against the headless desktop's PulseAudio: what reaches the null sink
// is recorded from its monitor and measured.
#include "QtSoundPort.h"

#include "SinkRecorder.h"
#include "SoundWorker.h"
#include "WavBuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

using ::testing::DoubleNear;
using ::testing::Ge;
using ::testing::Le;
using ::testing::Lt;
using ::testing::SizeIs;

constexpr std::uint32_t kOnce = snd::FILENAME | snd::ASYNC; // 0x20001
constexpr std::uint32_t kLooped = snd::ASYNC | snd::LOOP;   // 9: no SND_FILENAME
// Gaps this long inside a sound would be heard as a click or a stutter.
constexpr double kNoGap = 0.005;
// What may still come out of the sink after a stop: its buffer, the server's block, the
// monitor's latency and a busy machine's scheduling. A sound that went on would be heard for
// the whole second the tests listen after the stop.
constexpr double kAfterStop = 0.35;
constexpr double kListenAfterStop = 1.0;
// How much longer than its file a sound may sound: a loaded machine can hold the audio thread
// for a few milliseconds now and then. A cut-off end shows as a shorter sound.
constexpr double kStall = 0.05;

class QtSoundPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto why = SinkRecorder::unavailableReason())
            GTEST_SKIP() << why->toStdString();
        ASSERT_TRUE(m_dir.isValid());
        const WavFormat stereo;
        m_tone = file("tone500.wav", wav(stereo, sine16(stereo, 0.5, 440, 0.5)));
        m_quiet = file("quiet.wav", wav(stereo, sine16(stereo, 0.3, 330, 0.25)));
        m_loud = file("loud.wav", wav(stereo, sine16(stereo, 0.5, 880, 0.9)));
        m_recorder = std::make_unique<SinkRecorder>(m_dir.filePath(QStringLiteral("sink.raw")));
        ASSERT_TRUE(m_recorder->start());
    }

    std::string file(const char* name, const std::string& bytes) {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path.toStdString();
    }

    // Sound takes real time: the event loop runs meanwhile, as in the program.
    static void run(double seconds) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < seconds * 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    static bool runUntil(const std::function<bool()>& done, double seconds) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < seconds * 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }

    SinkRecorder::Heard heard(double gap = kNoGap) {
        const auto result = m_recorder->stop(gap);
        EXPECT_TRUE(result.has_value());
        return result.value_or(SinkRecorder::Heard{});
    }

    QTemporaryDir m_dir;
    std::string m_tone, m_quiet, m_loud;
    std::unique_ptr<SinkRecorder> m_recorder;
    QtSoundPort m_port{&SoundWorker::create};
};

TEST_F(QtSoundPortTest, OnceIsHeardWholeToItsLastSample) {
    m_port.playSound(m_tone, kOnce);
    ASSERT_TRUE(runUntil([this] { return m_port.isIdle(); }, 5));
    run(0.2);

    const auto sound = heard();
    ASSERT_THAT(sound.segments, SizeIs(1)) << "a 500 ms tone in one piece";
    EXPECT_THAT(sound.span, Ge(0.49)) << "QSoundEffect left out the last ~100 ms";
    EXPECT_THAT(sound.span, Le(0.5 + kStall));
    EXPECT_THAT(sound.rms, DoubleNear(0.5 / std::sqrt(2.0), 0.02));
}

TEST_F(QtSoundPortTest, LoopKeepsPlayingPastTwoLengthsAndStopsAtOnce) {
    m_port.playSound(m_tone, kLooped);
    run(1.3);
    const double stoppedAt = SinkRecorder::monotonicNow();
    m_port.playSound(std::nullopt, snd::ASYNC);
    ASSERT_TRUE(runUntil([this] { return m_port.isIdle(); }, 2));
    run(kListenAfterStop);

    const auto sound = heard();
    ASSERT_THAT(sound.segments, SizeIs(1)) << "the loop starts over without a gap";
    EXPECT_THAT(sound.span, Ge(1.1));
    ASSERT_TRUE(sound.lastMonotonic);
    EXPECT_THAT(*sound.lastMonotonic - stoppedAt, Lt(kAfterStop)) << "heard after the stop";
}

TEST_F(QtSoundPortTest, NewSoundReplacesTheOneThatPlays) {
    m_port.playSound(m_quiet, kLooped);
    run(0.7);
    const double replacedAt = SinkRecorder::monotonicNow();
    m_port.playSound(m_loud, kOnce);
    ASSERT_TRUE(runUntil([this] { return m_port.isIdle(); }, 5));
    run(kListenAfterStop);

    const auto sound = heard(0.05);
    // Mixed with the loop the peak would clip at full scale; after the new sound the loop
    // would go on to the end of the recording.
    EXPECT_THAT(sound.peak, Le(0.92));
    ASSERT_TRUE(sound.lastMonotonic);
    EXPECT_THAT(*sound.lastMonotonic - replacedAt, Ge(0.45)) << "the new sound, whole";
    EXPECT_THAT(*sound.lastMonotonic - replacedAt, Lt(0.5 + kAfterStop + 0.3))
        << "the loop went on after the new sound";
}

struct Encoding {
    const char* name;
    WavFormat format;
};

void PrintTo(const Encoding& c, std::ostream* os) {
    *os << c.name;
}

class QtSoundPortEncoding : public QtSoundPortTest,
                            public ::testing::WithParamInterface<Encoding> {};

// Each encoding reaches the sink whole and at the level written into the file: a sample
// format taken for another would be heard as noise or at another level.
TEST_P(QtSoundPortEncoding, IsHeardWholeAtItsLevel) {
    const WavFormat f = GetParam().format;
    m_port.playSound(file("encoded.wav", wav(f, sine(f, 0.3, 440, 0.5))), kOnce);
    ASSERT_TRUE(runUntil([this] { return m_port.isIdle(); }, 5));
    run(0.2);

    const auto sound = heard();
    ASSERT_THAT(sound.segments, SizeIs(1));
    EXPECT_THAT(sound.span, Ge(0.29));
    EXPECT_THAT(sound.span, Le(0.3 + kStall));
    EXPECT_THAT(sound.rms, DoubleNear(0.5 / std::sqrt(2.0), 0.03));
}

INSTANTIATE_TEST_SUITE_P(Files, QtSoundPortEncoding,
                         ::testing::Values(Encoding{"Unsigned8Mono8k", {1, 1, 8000, 8}},
                                           Encoding{"Pcm24Stereo44k", {1, 2, 44100, 24}},
                                           Encoding{"Pcm32Stereo96k", {1, 2, 96000, 32}},
                                           Encoding{"Float32Mono22k", {3, 1, 22050, 32}},
                                           Encoding{"Pcm16SixChannels", {1, 6, 48000, 16}}),
                         [](const auto& c) { return std::string(c.param.name); });

struct BadName {
    const char* name;
    std::function<std::string(const QTemporaryDir&)> make; // the name to play
};

void PrintTo(const BadName& c, std::ostream* os) {
    *os << c.name;
}

class QtSoundPortBadName : public QtSoundPortTest, public ::testing::WithParamInterface<BadName> {};

TEST_P(QtSoundPortBadName, StopsTheSoundAndPlaysNothing) {
    const std::string name = GetParam().make(m_dir);
    m_port.playSound(m_quiet, kLooped);
    run(0.5);
    const double calledAt = SinkRecorder::monotonicNow();
    m_port.playSound(name, kOnce);
    ASSERT_TRUE(runUntil([this] { return m_port.isIdle(); }, 2)) << "a bad file hangs nothing";
    run(kListenAfterStop);

    const auto sound = heard(0.05);
    ASSERT_TRUE(sound.lastMonotonic) << "the loop before it was heard";
    EXPECT_THAT(*sound.lastMonotonic - calledAt, Lt(kAfterStop))
        << "something played after the call";
}

std::string writeFile(const QTemporaryDir& dir, const char* name, const std::string& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Names, QtSoundPortBadName,
    ::testing::Values(
        BadName{"MissingFile",
                [](const QTemporaryDir& d) { return d.filePath("missing.wav").toStdString(); }},
        BadName{"EmptyName", [](const QTemporaryDir&) { return std::string(); }},
        BadName{"TextNamedWav",
                [](const QTemporaryDir& d) { return writeFile(d, "text.wav", "not a sound\n"); }},
        BadName{"HeaderCutShort",
                [](const QTemporaryDir& d) {
                    return writeFile(d, "cut.wav", wav(WavFormat{}, "").substr(0, 30));
                }},
        BadName{"Directory", [](const QTemporaryDir& d) { return d.path().toStdString(); }}),
    [](const auto& c) { return std::string(c.param.name); });

} // namespace
} // namespace kelvane::testing
