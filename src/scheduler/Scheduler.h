#pragma once

#include "ActionWord.h"
#include "SchedulerState.h"
#include "SpinEditModel.h"

#include <functional>
#include <string>

namespace kelvane {

class AlertSettings;
class PowerActions;
class SoundPort;

// What the countdown needs from the warnings. Each call only performs its warning; the
// tick decides when.
class WarningHooks {
public:
    virtual ~WarningHooks() = default;
    virtual void showAlertWindow() = 0; // shown_by_countdown = 1, then show the window
    virtual void playAlertSound() = 0;  // play_alert_sound
    virtual void speakWarning() = 0;    // speak the sentence of ActionWord; returns when spoken
    virtual bool alertWindowShowing() const = 0;
    virtual void setAlertLine(const std::string& line) = 0; // the window's `sec` label
    virtual void closeAlertWindow() = 0;
};

// The texts and states the countdown writes; the window shows them.
enum class SchedulerOutput {
    TimeLabel,
    ActCaption,
    TimegrpCaption,
    TrayHint,
    ApplicationTitle,
    WindowCaption,
    CheckedAction,
    TickTimer,
};

// The window around the countdown.
class SchedulerView {
public:
    virtual ~SchedulerView() = default;
    // One output changed; read it back from the Scheduler.
    virtual void outputChanged(SchedulerOutput output) = 0;
    // The tray's Start Timer: bring "Main Timer" forward if "ShutDown Settings" shows.
    virtual void showMainPageIfSettingsShowing() = 0;
    // Close the main window, which ends the program.
    virtual void closeMainWindow() = 0;
};

// Where a start command comes from: the main page's button or the tray menu.
enum class StartFrom { Button, Tray };

inline constexpr const char* kTimerStopped = "<< Timer stopped >>";
inline constexpr const char* kStoppedTitle = "KLV - Timer Stopped";
inline constexpr const char* kDesignCaption = "Kelvane PRO v. 0.8 - K.L.V.";
inline constexpr const char* kStoppedCaption = "Kelvane PRO v.0.8 - K.L.V.";

// The countdown of the main window: its state, the time controls, the action choice and
// every handler that works on them. One instance, owned by the main window.
class Scheduler final {
public:
    Scheduler(PowerActions& power, SoundPort& sound, const AlertSettings& alerts);
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void setView(SchedulerView* view) { m_view = view; }
    void setWarnings(WarningHooks* warnings) { m_warnings = warnings; }
    // While `hold` answers true (a sentence being spoken outside a tick), ticks are
    // dropped as they are inside one.
    void setTickHold(std::function<bool()> hold) { m_tickHold = std::move(hold); }

    // Controls.
    SpinEditModel& hour() { return m_hour; }
    SpinEditModel& minute() { return m_minute; }
    PowerAction checkedAction() const { return m_checked; }
    // Checks a radio of "Choose Action" as a click does: when the choice changes, the
    // radio's click handler runs.
    void checkAction(PowerAction action);

    // State and outputs.
    const SchedulerState& state() const { return m_state; }
    SchedulerState& state() { return m_state; }
    bool tickTimerEnabled() const { return m_tickTimerEnabled; }
    const std::string& timeText() const { return m_time; }
    const std::string& actCaption() const { return m_act; }
    const std::string& timegrpCaption() const { return m_timegrp; }
    const std::string& trayHint() const { return m_trayHint; }
    const std::string& applicationTitle() const { return m_applicationTitle; }
    const std::string& windowCaption() const { return m_windowCaption; }
    void setApplicationTitle(const std::string& title);

    // Handlers.
    void Timer1Timer();
    void start_countdown(StartFrom from);
    void pause_countdown();
    void cancel_countdown();
    void fire_action();
    void HourChange();
    void minuteChange();
    void hourEditExit();
    void minuteEditExit();
    void ShutDownClick() { actionClicked(PowerAction::ShutDown); }
    void RebootClick() { actionClicked(PowerAction::Reboot); }
    void LogOffClick() { actionClicked(PowerAction::LogOff); }
    void standbyClick() { actionClicked(PowerAction::StandBy); }
    void ShutSettingsShow();
    void ShutDown1Click();
    void Reboot1Click();
    void LogOff1Click();

    // Start-up: `seconds_left` 0 and `minutes_left` from `minute` (before the load).
    void resetFromMinuteAtCreation();
    // Start-up: `hour` and `minute` shown with two digits.
    void showTimeWithTwoDigits();
    // Start-up: `act` and ActionWord from the checked radio, in the start-up form.
    void alignActionWithCheckedRadio();

private:
    void actionClicked(PowerAction action);
    void reloadTimeFromControls();
    void showCountdown();
    void warnIfLeadTime();
    void setTickTimerEnabled(bool enabled);
    void setText(std::string& field, const std::string& text, SchedulerOutput output);
    void notify(SchedulerOutput output);

    PowerActions& m_power;
    SoundPort& m_sound;
    const AlertSettings& m_alerts;
    SchedulerView* m_view = nullptr;
    WarningHooks* m_warnings = nullptr;
    std::function<bool()> m_tickHold;

    SchedulerState m_state;
    SpinEditModel m_hour;
    SpinEditModel m_minute;
    PowerAction m_checked = PowerAction::ShutDown;
    bool m_tickTimerEnabled = true;
    bool m_inTick = false;

    std::string m_time = kTimerStopped;
    std::string m_act = "ShutDown";
    std::string m_timegrp = "Time before ShutDown";
    std::string m_trayHint;
    std::string m_applicationTitle;
    std::string m_windowCaption = kDesignCaption;
};

} // namespace kelvane
