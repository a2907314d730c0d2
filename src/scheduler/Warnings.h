#pragma once

#include "Scheduler.h"

#include <optional>
#include <string>

namespace kelvane {

class AlertSettings;
class AlertWindow;
class FileDialogPort;
class MessageBoxPort;
class SoundPort;
class SpeechPort;

inline constexpr const char* kSpeechUnavailable = "This action is available only on Windows 2K/XP";
inline constexpr const char* kVoicePreviewSentence = "Your Computer will Reboot, in 50 seconds";
inline constexpr const char* kOpenDialogTitle = "Open file";
inline constexpr const char* kOpenDialogFilter = "WAV Files (*.wav)|*.wav|All files (*.*)|*.*";

// The sentence the tick speaks for `actionWord` with the lead time as shown (`lead`), or
// nullopt for a word that speaks nothing.
std::optional<std::string> warningSentence(const std::string& actionWord, const std::string& lead);

// The warnings before the power action, the handlers of the "Alerts" page and the two
// buttons of the alert window. Plain C++ over the ports; one instance, owned by the main
// window. The tick reaches it through WarningHooks.
class Warnings final : public WarningHooks {
public:
    Warnings(SoundPort& sound, SpeechPort& speech, MessageBoxPort& messages, FileDialogPort& files,
             AlertSettings& alerts, Scheduler& scheduler);
    Warnings(const Warnings&) = delete;
    Warnings& operator=(const Warnings&) = delete;

    // The alert window, created after the main window; nullptr leaves every window call
    // without effect.
    void setAlertWindow(AlertWindow* window) { m_window = window; }

    // WarningHooks, called by the tick at the lead time.
    void showAlertWindow() override;
    void playAlertSound() override { play_alert_sound(); }
    void speakWarning() override;
    bool alertWindowShowing() const override;
    void setAlertLine(const std::string& line) override;
    void closeAlertWindow() override;

    // Nothing for an empty `audiofile`; looped with SND_ASYNC + SND_LOOP (the name is not
    // marked as a file name), else once with SND_FILENAME + SND_ASYNC.
    void play_alert_sound();

    // Speaks `sentence` through a speech object created for it and released after it.
    // Returns when it has been spoken. When the object cannot be created or speaking
    // fails (an exception included), shows kSpeechUnavailable in MessageD as an error
    // and returns normally.
    void speak(const std::string& sentence);

    // True while speak() waits for a sentence. The tick timer must not tick meanwhile
    // (a preview's sentence holds the countdown as the tick's own does).
    bool speaking() const { return m_speaking; }

    // The alert window's show event.
    void formshow();
    // `TForm3`'s "CANCEL TIMER": cancel_countdown, then close the alert window.
    void ElPopupButton1Click();
    // `TForm3`'s "IGNORE WARNING": stop the sound, close the alert window.
    void ElPopupButton2Click();

    // "Alerts" page.
    void visualClick();
    void audioClick();
    void visualandaudioClick();
    void openfileClick();       // "..."
    void prevClick();           // the sound "Preview"
    void ElPopupButton5Click(); // the voice "Preview"

private:
    void stopSound();

    SoundPort& m_sound;
    SpeechPort& m_speech;
    MessageBoxPort& m_messages;
    FileDialogPort& m_files;
    AlertSettings& m_alerts;
    Scheduler& m_scheduler;
    AlertWindow* m_window = nullptr;
    bool m_speaking = false;
};

} // namespace kelvane
