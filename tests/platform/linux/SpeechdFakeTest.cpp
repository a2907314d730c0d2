// The speech adapter against a fake speech-dispatcher (fake_speechd.py) that records what it
// was told and can fail in each way a real daemon does.
#include "FakeSpeechd.h"
#include "SpeechdSpeechPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::AllOf;
using ::testing::Ge;
using ::testing::HasSubstr;
using ::testing::IsNull;
using ::testing::Lt;
using ::testing::NotNull;
using ::testing::StartsWith;

const std::string kSentence = "Your computer will ReBoot, in 20 seconds";

SpeechdSpeechPort::Options quickOptions() {
    SpeechdSpeechPort::Options options;
    options.autospawn = false;
    options.connectTimeout = 400ms;
    options.speakBase = 400ms;
    options.perCharacter = 0ms;
    return options;
}

// For sentences that are meant to be spoken: time-outs far beyond the fake's sentences, so
// that a loaded machine does not turn a success into a time-out.
SpeechdSpeechPort::Options roomyOptions() {
    SpeechdSpeechPort::Options options = quickOptions();
    options.connectTimeout = 5000ms;
    options.speakBase = 5000ms;
    return options;
}

TEST(SpeechdFake, SpeaksEachSentenceInEnglishOnAConnectionOfItsOwn) {
    QTemporaryDir dir;
    FakeSpeechd fake(dir, QStringLiteral("normal"));
    ASSERT_TRUE(fake.isReady());
    SpeechdSpeechPort port(roomyOptions());

    for (int sentence = 1; sentence <= 2; ++sentence) {
        auto voice = port.createVoice();
        ASSERT_THAT(voice, NotNull());
        EXPECT_TRUE(voice->speak(kSentence));
        EXPECT_FALSE(fake.has(sentence, "closed")) << "closed before it was released";
        voice.reset();
        EXPECT_TRUE(fake.waitClosed(sentence)) << "the voice keeps its connection";
    }
    for (int conn = 1; conn <= 2; ++conn) {
        EXPECT_TRUE(fake.has(conn, "command: SET SELF LANGUAGE en"));
        EXPECT_TRUE(fake.has(conn, "command: SET SELF NOTIFICATION end on"));
        EXPECT_TRUE(fake.has(conn, "text: " + kSentence));
    }
    EXPECT_FALSE(fake.has(3, "open"));
}

TEST(SpeechdFake, WaitsForTheEndOfALongSentence) {
    QTemporaryDir dir;
    FakeSpeechd fake(dir, QStringLiteral("normal"), 600);
    ASSERT_TRUE(fake.isReady());
    SpeechdSpeechPort::Options options = roomyOptions();
    options.speakBase = 400ms;
    options.perCharacter = 50ms; // 400 ms + 40 characters: 2.4 s for this sentence
    SpeechdSpeechPort port(options);
    auto voice = port.createVoice();
    ASSERT_THAT(voice, NotNull());
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(voice->speak(kSentence)) << "the time-out grows with the sentence";
    EXPECT_THAT(timer.elapsed(), Ge(600));
}

// While a sentence is spoken the program's timers go on firing (the desktop test shows that
// user input waits meanwhile).
TEST(SpeechdFake, TimersRunWhileSpeaking) {
    QTemporaryDir dir;
    FakeSpeechd fake(dir, QStringLiteral("normal"), 800);
    ASSERT_TRUE(fake.isReady());
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(50);
    SpeechdSpeechPort port(roomyOptions());
    auto voice = port.createVoice();
    ASSERT_THAT(voice, NotNull());
    EXPECT_TRUE(voice->speak(kSentence));
    EXPECT_THAT(ticks, Ge(3)) << "timers stood still while speaking";
}

struct Failure {
    const char* name;
    const char* mode;
    bool voiceCreated;  // else createVoice() gives nullptr
    const char* reason; // what the message the user reads names
    std::chrono::milliseconds speakBase = 400ms;
    // From createVoice() to the failure: the 400 ms time-outs and room for a busy machine.
    std::chrono::milliseconds within = 4000ms;
    std::chrono::milliseconds connectTimeout = 400ms;
};

void PrintTo(const Failure& f, std::ostream* os) {
    *os << f.name;
}

class SpeechdFakeFailure : public ::testing::TestWithParam<Failure> {};

TEST_P(SpeechdFakeFailure, FailsWithinABoundedTime) {
    const Failure& f = GetParam();
    QTemporaryDir dir;
    std::unique_ptr<FakeSpeechd> fake;
    if (std::string(f.mode) != "absent") {
        fake = std::make_unique<FakeSpeechd>(dir, QString::fromLatin1(f.mode));
        ASSERT_TRUE(fake->isReady());
    } else {
        qputenv("SPEECHD_ADDRESS", "unix_socket:" + dir.filePath("none.sock").toLocal8Bit());
    }
    SpeechdSpeechPort::Options options = quickOptions();
    options.speakBase = f.speakBase;
    options.connectTimeout = f.connectTimeout;
    if (f.voiceCreated)
        options.connectTimeout = 5000ms; // only the connection is meant to succeed
    SpeechdSpeechPort port(options);

    QElapsedTimer timer;
    timer.start();
    auto voice = port.createVoice();
    if (f.voiceCreated) {
        ASSERT_THAT(voice, NotNull());
        EXPECT_FALSE(voice->speak(kSentence));
        voice.reset();
    } else {
        EXPECT_THAT(voice, IsNull());
    }
    EXPECT_THAT(timer.elapsed(), Lt(f.within.count()));
    EXPECT_THAT(
        port.failureMessage(),
        AllOf(StartsWith("Could not speak through speech-dispatcher: "), HasSubstr(f.reason)));
    if (!fake)
        qunsetenv("SPEECHD_ADDRESS");
}

INSTANTIATE_TEST_SUITE_P(
    Daemon, SpeechdFakeFailure,
    // Noticed at once, long before the time-out.
    ::testing::Values(
        Failure{"Absent", "absent", false, "does not answer at unix_socket:", 400ms, 3000ms,
                10000ms},
        Failure{"AnswersNothing", "hang-connect", false, "did not answer within"},
        Failure{"RefusesEnglish", "refuse-language", false, "refused English"},
        Failure{"NeverReportsTheEnd", "never-ends", true, "did not finish the sentence in time"},
        Failure{"HangsTakingTheText", "hang-in-speak", true, "did not finish the sentence"},
        Failure{"CancelsTheSentence", "cancelled", true, "cancelled the sentence"},
        // Noticed at once, long before the time-out.
        Failure{"DiesWhileSpeaking", "dies-speaking", true, "went away", 10000ms, 4000ms},
        Failure{"ClosesBeforeTheText", "closes-before-text", true, "went away", 10000ms, 4000ms}),
    [](const auto& c) { return std::string(c.param.name); });

// A sentence given up on is cancelled, so that it does not go on being spoken later.
TEST(SpeechdFake, CancelsASentenceItGaveUpOn) {
    QTemporaryDir dir;
    FakeSpeechd fake(dir, QStringLiteral("never-ends"));
    ASSERT_TRUE(fake.isReady());
    SpeechdSpeechPort::Options options = quickOptions();
    options.connectTimeout = 5000ms;
    SpeechdSpeechPort port(options);
    auto voice = port.createVoice();
    ASSERT_THAT(voice, NotNull());
    EXPECT_FALSE(voice->speak(kSentence));
    voice.reset();
    ASSERT_TRUE(fake.waitClosed(1));
    EXPECT_TRUE(fake.has(1, "command: CANCEL SELF"));
}

} // namespace
} // namespace kelvane::testing
