#include "Warnings.h"

#include "ActionTable.h"
#include "AlertSettings.h"
#include "AlertView.h"
#include "FileDialogPort.h"
#include "MessageBoxPort.h"
#include "NoticePort.h"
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

} // namespace

std::string warningSentence(const ActionRow& action, const std::string& lead) {
    return action.warningSentence + lead + " seconds";
}

Warnings::Warnings(SoundPort& sound, SpeechPort& speech, MessageBoxPort& messages,
                   FileDialogPort& files, AlertSettings& alerts)
    : m_sound(sound)
    , m_speech(speech)
    , m_messages(messages)
    , m_files(files)
    , m_alerts(alerts) {}

void Warnings::setNotices(NoticePort* notices, std::function<void()> cancelTimer) {
    if (m_notices)
        m_notices->setActionHandler(nullptr);
    m_notices = notices;
    m_cancelTimer = std::move(cancelTimer);
    if (m_notices == nullptr)
        return;
    m_notices->setActionHandler([this](const std::string& key) {
        if (key == kCancelTimerKey && m_cancelTimer)
            m_cancelTimer();
        else if (key == kIgnoreWarningKey)
            ignoreWarning();
    });
}

void Warnings::showAlertWindow() {
    if (m_window == nullptr)
        return;
    m_shownByCountdown = 1;
    m_noticeDue = m_notices != nullptr;
    m_window->showOrBringToFront();
}

void Warnings::speakWarning(const ActionRow& action) {
    if (!speakOnce(warningSentence(action, m_alerts.leadTime().text())))
        m_messages.postSkinnedMessage(m_speech.failureMessage(), MessageType::Error);
}

bool Warnings::alertWindowShowing() const {
    return m_window && m_windowShowing;
}

void Warnings::setAlertLine(const std::string& line) {
    if (m_window)
        m_window->setWarningLine(line);
    if (m_noticeDue && m_windowShowing) {
        m_noticeDue = false;
        m_notices->showUrgent(
            kAlertNoticeTitle, line,
            {{kCancelTimerKey, "CANCEL TIMER"}, {kIgnoreWarningKey, "IGNORE WARNING"}});
    }
}

void Warnings::closeAlertWindow() {
    if (m_window)
        m_window->closeWindow();
}

void Warnings::playAlertSound() {
    const std::string& name = m_alerts.audioFile();
    if (name.empty())
        return;
    if (m_alerts.loopSound())
        m_sound.playSound(name, snd::ASYNC + snd::LOOP);
    else
        m_sound.playSound(name, snd::FILENAME + snd::ASYNC);
}

bool Warnings::speakOnce(const std::string& sentence) {
    // One speech object for one sentence: created, used and released here, before any box.
    SpeakingFlag flag(m_speaking);
    try {
        std::unique_ptr<Voice> voice = m_speech.createVoice();
        return voice && voice->speak(sentence);
    } catch (...) {
        return false;
    }
}

void Warnings::speak(const std::string& sentence) {
    // The ticks may run behind this box: it is never opened from inside a tick.
    if (!speakOnce(sentence))
        m_messages.skinnedMessage(m_speech.failureMessage(), MessageType::Error);
}

void Warnings::alertWindowShown() {
    m_windowShowing = true;
    if (m_shownByCountdown != 0 && m_alerts.warningEnabled() &&
        m_alerts.kind() == AlertKind::VisualAndAudio)
        playAlertSound();
}

void Warnings::alertWindowHidden() {
    m_windowShowing = false;
    m_noticeDue = false;
    if (m_notices)
        m_notices->close();
}

void Warnings::ignoreWarning() {
    stopSound();
    closeAlertWindow();
}

void Warnings::chooseSoundFile() {
    if (const auto name = m_files.openFile(kOpenDialogTitle, kOpenDialogFilter, 1))
        m_alerts.setAudioFile(*name);
}

void Warnings::previewSound() {
    m_sound.playSound(m_alerts.audioFile(), snd::FILENAME + snd::ASYNC);
}

void Warnings::previewVoice() {
    speak(kVoicePreviewSentence);
}

void Warnings::stopSound() {
    m_sound.playSound(std::nullopt, snd::ASYNC);
}

} // namespace kelvane
