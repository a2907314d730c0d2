#include "Warnings.h"

#include "ActionWord.h"
#include "AlertSettings.h"
#include "AlertWindow.h"
#include "FileDialogPort.h"
#include "MessageBoxPort.h"
#include "SoundPort.h"
#include "SpeechPort.h"

namespace kelvane {

namespace {

class SpeakingFlag final {
public:
    explicit SpeakingFlag(bool& flag)
        : m_flag(flag)
        , m_was(flag) {
        m_flag = true;
    }
    ~SpeakingFlag() { m_flag = m_was; }
    SpeakingFlag(const SpeakingFlag&) = delete;
    SpeakingFlag& operator=(const SpeakingFlag&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

// One speech object for one sentence: created, used and released here.
bool speakOnce(SpeechPort& speech, const std::string& sentence) {
    try {
        std::unique_ptr<Voice> voice = speech.createVoice();
        return voice && voice->speak(sentence);
    } catch (...) {
        return false;
    }
}

} // namespace

std::optional<std::string> warningSentence(const std::string& actionWord, const std::string& lead) {
    const char* prefix = nullptr;
    if (actionWord == "shutdown")
        prefix = "Your computer will shut down in ";
    else if (actionWord == "reboot")
        prefix = "Your computer will ReBoot, in ";
    else if (actionWord == "logoff")
        prefix = "Your computer will Log Off, in ";
    else if (actionWord == "standby")
        prefix = "Your computer will Stand By, in ";
    if (prefix == nullptr)
        return std::nullopt;
    return prefix + lead + " " + "seconds";
}

Warnings::Warnings(SoundPort& sound, SpeechPort& speech, MessageBoxPort& messages,
                   FileDialogPort& files, AlertSettings& alerts, Scheduler& scheduler)
    : m_sound(sound)
    , m_speech(speech)
    , m_messages(messages)
    , m_files(files)
    , m_alerts(alerts)
    , m_scheduler(scheduler) {}

void Warnings::showAlertWindow() {
    if (m_window == nullptr)
        return;
    m_window->set_shown_by_countdown(1);
    m_window->showOrBringToFront();
}

void Warnings::speakWarning() {
    if (const auto sentence = warningSentence(ActionWord, m_alerts.sec_warn().text()))
        speak(*sentence);
}

bool Warnings::alertWindowShowing() const {
    return m_window && m_window->isShowing();
}

void Warnings::setAlertLine(const std::string& line) {
    if (m_window)
        m_window->setSecLine(line);
}

void Warnings::closeAlertWindow() {
    if (m_window)
        m_window->closeWindow();
}

void Warnings::play_alert_sound() {
    const std::string& name = m_alerts.audiofile();
    if (name.empty())
        return;
    if (m_alerts.loop())
        m_sound.playSound(name, snd::ASYNC + snd::LOOP);
    else
        m_sound.playSound(name, snd::FILENAME + snd::ASYNC);
}

void Warnings::speak(const std::string& sentence) {
    bool spoken = false;
    {
        SpeakingFlag flag(m_speaking);
        spoken = speakOnce(m_speech, sentence);
    }
    // The box comes after the speech object is gone, and the ticks may run behind it.
    if (!spoken)
        m_messages.messageD(kSpeechUnavailable, MessageType::Error);
}

void Warnings::formshow() {
    if (m_window && m_window->shown_by_countdown() != 0 && m_alerts.warn() &&
        m_alerts.kind() == AlertKind::VisualAndAudio)
        play_alert_sound();
}

void Warnings::ElPopupButton1Click() {
    m_scheduler.cancel_countdown();
    closeAlertWindow();
}

void Warnings::ElPopupButton2Click() {
    stopSound();
    closeAlertWindow();
}

void Warnings::visualClick() {
    m_alerts.setKind(AlertKind::Visual);
}
void Warnings::audioClick() {
    m_alerts.setKind(AlertKind::Audio);
}
void Warnings::visualandaudioClick() {
    m_alerts.setKind(AlertKind::VisualAndAudio);
}

void Warnings::openfileClick() {
    if (const auto name = m_files.openFile(kOpenDialogTitle, kOpenDialogFilter, 1))
        m_alerts.setAudiofile(*name);
}

void Warnings::prevClick() {
    m_sound.playSound(m_alerts.audiofile(), snd::FILENAME + snd::ASYNC);
}

void Warnings::ElPopupButton5Click() {
    speak(kVoicePreviewSentence);
}

void Warnings::stopSound() {
    m_sound.playSound(std::nullopt, snd::ASYNC);
}

} // namespace kelvane
