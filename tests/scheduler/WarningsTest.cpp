#include "FakeNoticePort.h"
#include "WarningsRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class WarningsTest : public ::testing::Test, public WarningsRig {
protected:
    WarningsTest() { warnings.setAlertWindow(&window); }

    FakeAlertWindow window{warnings};
};

struct KindCase {
    const char* name;
    bool warn;
    AlertKind kind;
    const char* audiofile;
    bool loop;
    bool window;
    std::vector<std::string> sounds;
    std::vector<std::string> spoken;
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class WarningKinds : public WarningsTest, public ::testing::WithParamInterface<KindCase> {};

// Each kind through the tick: nothing before the tick that shows 00 : 00 : 19, its warning
// on that tick, nothing more until the action, and the action leaves the sound alone.
TEST_P(WarningKinds, WarnOnTheLeadTimeTickOnly) {
    const KindCase& c = GetParam();
    alerts.setWarningEnabled(c.warn);
    alerts.setKind(c.kind);
    alerts.setAudioFile(c.audiofile);
    alerts.setLoopSound(c.loop);
    runToLeadTime();
    EXPECT_EQ(window.shows, 0);
    EXPECT_THAT(speech.spoken, IsEmpty());

    ticks(1);
    EXPECT_EQ(scheduler.countdownText(), "00 : 00 : 19");
    EXPECT_EQ(window.showing, c.window);
    EXPECT_EQ(warnings.shownByCountdown(), c.window ? 1 : 0);
    EXPECT_EQ(soundCalls(), c.sounds);
    EXPECT_EQ(speech.spoken, c.spoken);
    EXPECT_THAT(messages.shown, IsEmpty());

    ticks(20);
    EXPECT_EQ(power.exits.size(), 1u);
    EXPECT_EQ(window.shows, c.window ? 1 : 0);
    EXPECT_EQ(soundCalls(), c.sounds);
    EXPECT_EQ(speech.spoken, c.spoken);
}

const std::vector<std::string> kNone;
const std::vector<std::string> kOnce{"play \"/snd/alarm.wav\" 0x20001"};
const std::vector<std::string> kLooped{"play \"/snd/alarm.wav\" 0x9"};
const std::vector<std::string> kShutDownIn20{"Your computer will shut down in 20 seconds"};

INSTANTIATE_TEST_SUITE_P(
    Kinds, WarningKinds,
    ::testing::Values(
        KindCase{"Visual", true, AlertKind::Visual, "/snd/alarm.wav", true, true, kNone, kNone},
        KindCase{"AudioOnce", true, AlertKind::Audio, "/snd/alarm.wav", false, false, kOnce, kNone},
        KindCase{"AudioLooped", true, AlertKind::Audio, "/snd/alarm.wav", true, false, kLooped,
                 kNone},
        KindCase{"AudioWithoutFile", true, AlertKind::Audio, "", true, false, kNone, kNone},
        KindCase{"VisualAndAudioOnce", true, AlertKind::VisualAndAudio, "/snd/alarm.wav", false,
                 true, kOnce, kNone},
        KindCase{"VisualAndAudioLooped", true, AlertKind::VisualAndAudio, "/snd/alarm.wav", true,
                 true, kLooped, kNone},
        KindCase{"VisualAndAudioWithoutFileOpensSilently", true, AlertKind::VisualAndAudio, "",
                 false, true, kNone, kNone},
        KindCase{"Voice", true, AlertKind::Voice, "/snd/alarm.wav", true, false, kNone,
                 kShutDownIn20},
        KindCase{"WarnOffVisual", false, AlertKind::Visual, "/snd/alarm.wav", true, false, kNone,
                 kNone},
        KindCase{"WarnOffAudio", false, AlertKind::Audio, "/snd/alarm.wav", true, false, kNone,
                 kNone},
        KindCase{"WarnOffVisualAndAudio", false, AlertKind::VisualAndAudio, "/snd/alarm.wav", true,
                 false, kNone, kNone},
        KindCase{"WarnOffVoice", false, AlertKind::Voice, "/snd/alarm.wav", true, false, kNone,
                 kNone}),
    [](const auto& c) { return std::string(c.param.name); });

struct SentenceCase {
    const char* name;
    PowerAction action;
    const char* lead;
    const char* sentence;
};

void PrintTo(const SentenceCase& c, std::ostream* os) {
    *os << c.name;
}

class Sentences : public WarningsTest, public ::testing::WithParamInterface<SentenceCase> {};

// The lead time is spoken as its text stands.
TEST_P(Sentences, SpeakTheSentenceOfTheChosenAction) {
    const SentenceCase& c = GetParam();
    alerts.setKind(AlertKind::Voice);
    alerts.leadTime().setText(c.lead);
    scheduler.checkAction(c.action);
    scheduler.minutesEdit().setValue(1);
    scheduler.startCountdown(StartFrom::Button);
    ticks(60);
    EXPECT_THAT(speech.spoken, ElementsAre(c.sentence));
    EXPECT_EQ(speech.created, 1);
    EXPECT_EQ(speech.alive, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Words, Sentences,
    ::testing::Values(SentenceCase{"ShutDown", PowerAction::ShutDown, "20",
                                   "Your computer will shut down in 20 seconds"},
                      SentenceCase{"Reboot", PowerAction::Reboot, "20",
                                   "Your computer will ReBoot, in 20 seconds"},
                      SentenceCase{"LogOff", PowerAction::LogOff, "5",
                                   "Your computer will Log Off, in 5 seconds"},
                      SentenceCase{"StandBy", PowerAction::StandBy, "59",
                                   "Your computer will Stand By, in 59 seconds"},
                      SentenceCase{"LeadTextWithALeadingZero", PowerAction::Reboot, "07",
                                   "Your computer will ReBoot, in 07 seconds"}),
    [](const auto& c) { return std::string(c.param.name); });

// Before the start-up has aligned the action with its radio, no action is chosen.
TEST(WarningsBeforeStartUp, NoChosenActionSpeaksNothingAndCreatesNoVoice) {
    SchedulerRig rig;
    FakeSpeechPort speech;
    FakeFileDialog files;
    Warnings warnings{rig.sound, speech, rig.messages, files, rig.alerts};
    rig.scheduler.setWarnings(&warnings);
    rig.alerts.setKind(AlertKind::Voice);
    ASSERT_EQ(rig.scheduler.chosenAction(), nullptr);
    rig.scheduler.startCountdownFor(20); // the lead time
    rig.ticks(1);
    EXPECT_EQ(speech.created, 0);
    EXPECT_THAT(rig.messages.shown, IsEmpty());
}

TEST_F(WarningsTest, TheWindowOpensOnTheTickThatShows19AndItsLineCountsDown) {
    runToLeadTime();
    ticks(3);
    EXPECT_TRUE(window.showing);
    EXPECT_EQ(window.shows, 1);
    EXPECT_THAT(window.lines, ElementsAre("Your computer will ShutDown in  19 seconds",
                                          "Your computer will ShutDown in  18 seconds",
                                          "Your computer will ShutDown in  17 seconds"));
}

// A desktop may keep the alert window behind another program's: an urgent notice comes with it.
class AlertNotice : public WarningsTest {
protected:
    AlertNotice() {
        warnings.setNotices(&notices, [this] { scheduler.cancelTimer(); });
    }
    ~AlertNotice() override { warnings.setNotices(nullptr, {}); }

    FakeNoticePort notices;
};

TEST_F(AlertNotice, ComesWithTheAlertWindowOnceWithItsLineAndButtonsAndGoesWithIt) {
    runToLeadTime();
    ticks(3);
    ASSERT_EQ(notices.shown.size(), 1u);
    const FakeNoticePort::Notice& notice = notices.shown[0];
    EXPECT_EQ(notice.title, "Alert !");
    EXPECT_EQ(notice.body, "Your computer will ShutDown in  19 seconds");
    ASSERT_EQ(notice.actions.size(), 2u);
    EXPECT_EQ(notice.actions[0].label, "CANCEL TIMER");
    EXPECT_EQ(notice.actions[1].label, "IGNORE WARNING");
    EXPECT_TRUE(notices.showing);
    warnings.ignoreWarning();
    EXPECT_FALSE(notices.showing);
    EXPECT_EQ(notices.closes, 1);
}

TEST_F(AlertNotice, ItsActionsDoWhatTheButtonsDo) {
    runToLeadTime();
    ticks(1);
    notices.choose(kIgnoreWarningKey);
    EXPECT_FALSE(window.showing);
    EXPECT_EQ(scheduler.state().running, 1);

    scheduler.cancelTimer();
    runToLeadTime();
    ticks(1);
    ASSERT_EQ(notices.shown.size(), 2u);
    notices.choose(kCancelTimerKey);
    EXPECT_FALSE(window.showing);
    EXPECT_FALSE(notices.showing);
    EXPECT_EQ(scheduler.state().running, 0);
    ticks(100);
    EXPECT_THAT(power.exits, IsEmpty());
}

TEST_F(AlertNotice, NoneForAWindowLeftOpenOrWithoutTheAlertWindow) {
    runToLeadTime();
    ticks(1);
    scheduler.pauseCountdown();
    scheduler.startCountdown(StartFrom::Button); // the window stays; the countdown runs again
    ticks(60);
    EXPECT_EQ(notices.shown.size(), 1u);

    alerts.setKind(AlertKind::Audio);
    scheduler.cancelTimer();
    runToLeadTime();
    ticks(2);
    EXPECT_EQ(notices.shown.size(), 1u);
}

TEST_F(WarningsTest, IgnoreStopsTheSoundClosesTheWindowAndTheCountdownReachesTheAction) {
    alerts.setKind(AlertKind::VisualAndAudio);
    alerts.setAudioFile("/snd/alarm.wav");
    alerts.setLoopSound(true);
    runToLeadTime();
    ticks(1);
    warnings.ignoreWarning();
    EXPECT_FALSE(window.showing);
    EXPECT_THAT(soundCalls(), ElementsAre("play \"/snd/alarm.wav\" 0x9", "stop 0x1"));
    EXPECT_EQ(scheduler.state().running, 1);
    ticks(20);
    EXPECT_EQ(power.exits.size(), 1u);
    EXPECT_EQ(window.shows, 1);
    EXPECT_EQ(window.lines.size(), 1u);
}

TEST_F(WarningsTest, CancelTimerStopsTheCountdownAndTheSoundAndClosesTheWindow) {
    alerts.setKind(AlertKind::VisualAndAudio);
    alerts.setAudioFile("/snd/alarm.wav");
    alerts.setLoopSound(true);
    runToLeadTime();
    ticks(5);
    scheduler.cancelTimer();
    EXPECT_FALSE(window.showing);
    EXPECT_THAT(soundCalls(), ElementsAre("play \"/snd/alarm.wav\" 0x9", "stop 0x1"));
    EXPECT_EQ(scheduler.state().running, 0);
    EXPECT_EQ(scheduler.countdownText(), kTimerStopped);
    EXPECT_EQ(scheduler.applicationTitle(), kStoppedTitle);
    EXPECT_EQ(scheduler.windowCaption(), kStoppedCaption);
    EXPECT_EQ(formatCountdown(scheduler.state()), "00 : 01 : 00");
    ticks(100);
    EXPECT_THAT(power.exits, IsEmpty());
}

TEST_F(WarningsTest, ASecondCountdownShowsTheWindowAndPlaysAgain) {
    alerts.setKind(AlertKind::VisualAndAudio);
    alerts.setAudioFile("/snd/alarm.wav");
    runToLeadTime();
    ticks(1);
    scheduler.cancelTimer();
    runToLeadTime();
    ticks(1);
    EXPECT_EQ(window.shows, 2);
    EXPECT_TRUE(window.showing);
    EXPECT_THAT(soundCalls(), ElementsAre("play \"/snd/alarm.wav\" 0x20001"));
}

// The main page's Cancel Timer leaves the window open; the next countdown only brings it
// to the front, so its show event does not run and nothing plays.
TEST_F(WarningsTest, AWindowLeftOpenIsOnlyBroughtToTheFront) {
    alerts.setKind(AlertKind::VisualAndAudio);
    alerts.setAudioFile("/snd/alarm.wav");
    runToLeadTime();
    ticks(1);
    scheduler.cancelCountdown();
    EXPECT_TRUE(window.showing);
    runToLeadTime();
    ticks(1);
    EXPECT_EQ(window.shows, 1);
    EXPECT_EQ(window.broughtToFront, 1);
    EXPECT_THAT(soundCalls(), IsEmpty());
}

TEST_F(WarningsTest, ItsShowingPlaysOnlyWhenTheCountdownOpenedItWithWarnAndVisualAndAudio) {
    alerts.setKind(AlertKind::VisualAndAudio);
    alerts.setAudioFile("/snd/alarm.wav");
    warnings.alertWindowShown();
    EXPECT_THAT(soundCalls(), IsEmpty());
    alerts.setWarningEnabled(false);
    warnings.showAlertWindow(); // as the countdown shows it
    warnings.alertWindowShown();
    alerts.setWarningEnabled(true);
    alerts.setKind(AlertKind::Visual);
    warnings.alertWindowShown();
    EXPECT_THAT(soundCalls(), IsEmpty());
    alerts.setKind(AlertKind::VisualAndAudio);
    warnings.alertWindowShown();
    EXPECT_THAT(soundCalls(), ElementsAre("play \"/snd/alarm.wav\" 0x20001"));
}

struct StopCase {
    const char* name;
    void (*command)(WarningsRig&);
    bool stops;
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class StopPoints : public WarningsTest, public ::testing::WithParamInterface<StopCase> {};

// A looping warning sound, then one command: only the four stop points stop it.
TEST_P(StopPoints, OnlyTheStopPointsStopALoopedSound) {
    alerts.setKind(AlertKind::VisualAndAudio);
    alerts.setAudioFile("/snd/alarm.wav");
    alerts.setLoopSound(true);
    runToLeadTime();
    ticks(1);
    ASSERT_THAT(soundCalls(), ElementsAre("play \"/snd/alarm.wav\" 0x9"));
    GetParam().command(*this);
    if (GetParam().stops)
        EXPECT_THAT(soundCalls(), ElementsAre("play \"/snd/alarm.wav\" 0x9", "stop 0x1"));
    else
        EXPECT_THAT(soundCalls(), ElementsAre("play \"/snd/alarm.wav\" 0x9"));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, StopPoints,
    ::testing::Values(
        StopCase{"IgnoreWarning", [](WarningsRig& r) { r.warnings.ignoreWarning(); }, true},
        StopCase{"AlertCancelTimer", [](WarningsRig& r) { r.scheduler.cancelTimer(); }, true},
        StopCase{"MainPageCancelTimer", [](WarningsRig& r) { r.scheduler.cancelCountdown(); },
                 true},
        StopCase{"MainPageStartTimer",
                 [](WarningsRig& r) { r.scheduler.startCountdown(StartFrom::Button); }, true},
        StopCase{"TrayStopTimer", [](WarningsRig& r) { r.scheduler.pauseCountdown(); }, false},
        StopCase{"TrayStartTimer",
                 [](WarningsRig& r) {
                     r.scheduler.pauseCountdown();
                     r.scheduler.startCountdown(StartFrom::Tray);
                 },
                 false},
        StopCase{"PerformedAction", [](WarningsRig& r) { r.ticks(20); }, false}),
    [](const auto& c) { return std::string(c.param.name); });

struct FailureCase {
    const char* name;
    void (*arrange)(FakeSpeechPort&);
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class SpeechFailures : public WarningsTest, public ::testing::WithParamInterface<FailureCase> {};

// The message says what the speech port says failed; the box is not waited for, so an
// unattended countdown performs its action on time behind it.
TEST_P(SpeechFailures, ShowTheReasonAndTheCountdownGoesOnBehindTheBox) {
    GetParam().arrange(speech);
    alerts.setKind(AlertKind::Voice);
    runToLeadTime();
    int aliveAtTheBox = -1;
    speech.failureText = "no daemon";
    messages.whileShowing = [&] { ADD_FAILURE() << "the tick waited for the box"; };
    ticks(1);
    aliveAtTheBox = speech.alive;
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].skinned);
    EXPECT_FALSE(messages.shown[0].waited);
    EXPECT_EQ(messages.shown[0].text, "no daemon");
    EXPECT_EQ(messages.shown[0].type, MessageType::Error);
    EXPECT_EQ(aliveAtTheBox, 0);
    EXPECT_EQ(scheduler.countdownText(), "00 : 00 : 19");
    EXPECT_FALSE(warnings.speaking());
    ticks(19);
    EXPECT_EQ(scheduler.countdownText(), "00 : 00 : 00");
    ticks(1);
    EXPECT_EQ(power.exits.size(), 1u);
    EXPECT_EQ(messages.shown.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SpeechFailures,
    ::testing::Values(
        FailureCase{"NoSpeechService", [](FakeSpeechPort& s) { s.serviceAvailable = false; }},
        FailureCase{"SpeakingFails", [](FakeSpeechPort& s) { s.speakSucceeds = false; }},
        FailureCase{"SpeakingThrows",
                    [](FakeSpeechPort& s) {
                        s.whileSpeaking = [] { throw std::runtime_error("daemon gone"); };
                    }}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(WarningsTest, EachSentenceHasItsOwnVoiceCreatedAndReleasedAroundIt) {
    std::vector<int> aliveWhileSpeaking;
    std::vector<bool> speakingWhileSpeaking;
    speech.whileSpeaking = [&] {
        aliveWhileSpeaking.push_back(speech.alive);
        speakingWhileSpeaking.push_back(warnings.speaking());
    };
    warnings.previewVoice();
    EXPECT_FALSE(warnings.speaking());
    warnings.previewVoice();
    alerts.setKind(AlertKind::Voice);
    runToLeadTime();
    ticks(1);
    EXPECT_EQ(speech.created, 3);
    EXPECT_EQ(speech.alive, 0);
    EXPECT_THAT(aliveWhileSpeaking, ElementsAre(1, 1, 1));
    EXPECT_THAT(speakingWhileSpeaking, ElementsAre(true, true, true));
    EXPECT_THAT(speech.spoken, ElementsAre("Your Computer will Reboot, in 50 seconds",
                                           "Your Computer will Reboot, in 50 seconds",
                                           "Your computer will shut down in 20 seconds"));
    EXPECT_FALSE(warnings.speaking());
}

TEST_F(WarningsTest, TheVoicePreviewShowsTheMessageWhenSpeechIsMissing) {
    speech.serviceAvailable = false;
    warnings.previewVoice();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, speech.failureText);
    EXPECT_TRUE(messages.shown[0].waited);
    EXPECT_EQ(messages.shown[0].type, MessageType::Error);
}

TEST_F(WarningsTest, TheSoundPreviewPlaysOnceWhateverLoopSaysEvenWithoutAFile) {
    alerts.setLoopSound(true);
    warnings.previewSound();
    alerts.setAudioFile("/snd/alarm.wav");
    warnings.previewSound();
    EXPECT_THAT(soundCalls(), ElementsAre("play \"\" 0x20001", "play \"/snd/alarm.wav\" 0x20001"));
}

TEST_F(WarningsTest, OpenFileTakesTheConfirmedNameAndACancelKeepsTheOldOne) {
    alerts.setAudioFile("/old.wav");
    warnings.chooseSoundFile();
    EXPECT_EQ(alerts.audioFile(), "/old.wav");
    files.answer = "/home/user/My Sounds/alarm.WAV";
    warnings.chooseSoundFile();
    EXPECT_EQ(alerts.audioFile(), "/home/user/My Sounds/alarm.WAV");
    ASSERT_EQ(files.opened.size(), 2u);
    EXPECT_EQ(files.opened[0].title, "Open file");
    EXPECT_EQ(files.opened[0].filter, "WAV Files (*.wav)|*.wav|All files (*.*)|*.*");
    EXPECT_EQ(files.opened[0].filterIndex, 1);
}

TEST_F(WarningsTest, ALogOffClosesTheAlertWindow) {
    scheduler.checkAction(PowerAction::LogOff);
    runToLeadTime();
    ticks(21);
    EXPECT_EQ(power.exits.size(), 1u);
    EXPECT_FALSE(window.showing);
}

} // namespace
} // namespace kelvane::testing
