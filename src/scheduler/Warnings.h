#pragma once

#include "WarningHooks.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kelvane {

struct ActionRow;
class AlertSettings;
class AlertView;
class FileDialogPort;
class MessageBoxPort;
class NoticePort;
class SoundPort;
class SpeechPort;

inline constexpr const char* kVoicePreviewSentence = "Your Computer will Reboot, in 50 seconds";
inline constexpr const char* kOpenDialogTitle = "Open file";
inline constexpr const char* kOpenDialogFilter = "WAV Files (*.wav)|*.wav|All files (*.*)|*.*";
// The alert's notice: the alert window's caption, and its two buttons as the notice's actions.
inline constexpr const char* kAlertNoticeTitle = "Alert !";
inline constexpr const char* kCancelTimerKey = "cancel-timer";
inline constexpr const char* kIgnoreWarningKey = "ignore-warning";

// The sentence the tick speaks for `action` with the lead time as shown (`lead`).
std::string warningSentence(const ActionRow& action, const std::string& lead);

// The warnings before the power action, the commands of the "Alerts" page and the alert
// window's "IGNORE WARNING"; whether the alert window shows, and whether the countdown showed
// it. Plain C++ over the ports; one instance, owned by the program's wiring. The tick reaches
// it through WarningHooks.
class Warnings final : public WarningHooks {
public:
    Warnings(SoundPort& sound, SpeechPort& speech, MessageBoxPort& messages, FileDialogPort& files,
             AlertSettings& alerts);
    Warnings(const Warnings&) = delete;
    Warnings& operator=(const Warnings&) = delete;

    // The alert window, created after the main window, hidden; nullptr leaves every window
    // call without effect.
    void setAlertWindow(AlertView* window) {
        m_window = window;
        m_windowShowing = false;
    }

    // The desktop's notices, where the alert window may be kept out of sight: when the
    // countdown shows the alert window, an urgent notice with its line and its two buttons'
    // actions shows too ("CANCEL TIMER" runs `cancelTimer`, "IGNORE WARNING" ignoreWarning());
    // it goes when the alert window goes. nullptr: none.
    void setNotices(NoticePort* notices, std::function<void()> cancelTimer);

    // WarningHooks, called by the tick at the lead time.
    void showAlertWindow() override;
    // Nothing for an empty file name; looped with SND_ASYNC + SND_LOOP (the name is not
    // marked as a file name), else once with SND_FILENAME + SND_ASYNC.
    void playAlertSound() override;
    // When the sentence cannot be spoken, the box that says why is shown without waiting for
    // it: the countdown goes on behind it, and an unattended countdown still performs its
    // action on time.
    void speakWarning(const ActionRow& action) override;
    bool alertWindowShowing() const override;
    void setAlertLine(const std::string& line) override;
    void closeAlertWindow() override;

    // Speaks `sentence` through a speech object created for it and released after it.
    // Returns when it has been spoken. When the object cannot be created or speaking
    // fails (an exception included), shows the speech port's failure message in the skinned
    // box as an error, waits for the box, and returns normally.
    void speak(const std::string& sentence);

    // True while speak() waits for a sentence. The tick timer must not tick meanwhile
    // (a preview's sentence holds the countdown as the tick's own does).
    bool speaking() const override { return m_speaking; }

    // 0 until the countdown first shows the alert window, then 1; nothing clears it.
    std::uint8_t shownByCountdown() const { return m_shownByCountdown; }

    // The alert window was shown (by any way): plays the sound of a visual-and-audio warning
    // once the countdown has shown the window.
    void alertWindowShown();
    // The alert window was hidden.
    void alertWindowHidden();
    // "IGNORE WARNING": stops the sound, closes the alert window.
    void ignoreWarning();

    // "Alerts" page: "..." picks the WAV file; the two "Preview" buttons.
    void chooseSoundFile();
    void previewSound();
    void previewVoice();

private:
    // Speaks `sentence` as speak() does; false when it could not be spoken (no box).
    bool speakOnce(const std::string& sentence);
    void stopSound();

    SoundPort& m_sound;
    SpeechPort& m_speech;
    MessageBoxPort& m_messages;
    FileDialogPort& m_files;
    AlertSettings& m_alerts;
    AlertView* m_window = nullptr;
    bool m_windowShowing = false;
    NoticePort* m_notices = nullptr;
    std::function<void()> m_cancelTimer;
    bool m_noticeDue = false; // shown by the countdown: the notice comes with its first line
    std::uint8_t m_shownByCountdown = 0;
    bool m_speaking = false;
};

} // namespace kelvane
