#pragma once

#include "ActionTable.h"
#include "SchedulerState.h"
#include "SpinEditModel.h"
#include "TriggerHooks.h"
#include "WarningHooks.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kelvane {

class AlertSettings;
class KeepAwakePort;
class PeriodicTimer;
class PowerActions;
class SoundPort;
class TimerPort;

// The window around the countdown. The scheduler tells it every text and state it shows as
// they change, and all of them once when the view is attached.
class SchedulerView {
public:
    virtual ~SchedulerView() = default;
    virtual void showCountdown(const std::string& text) = 0;        // the large time label
    virtual void showActionCaption(const std::string& text) = 0;    // the large action label
    virtual void showTimeGroupCaption(const std::string& text) = 0; // around hours and minutes
    virtual void showTrayHint(const std::string& text) = 0;
    virtual void showApplicationTitle(const std::string& text) = 0; // the taskbar entry
    virtual void showWindowCaption(const std::string& text) = 0;
    virtual void showCheckedAction(PowerAction action) = 0; // the radio of "Choose Action"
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
// What the desktop may show beside the lock that keeps the machine awake for the countdown.
inline constexpr const char* kKeepAwakeReason = "A countdown to a power action is running";

// The countdown of the main window: its state, the time controls, the action choice, the
// one-second tick timer and every command that works on them. One instance, owned by the
// program's wiring.
//
// The tick timer runs from the scheduler's creation (the main window's); a performed action
// stops it and the next start command starts it again.
//
// While the countdown runs the machine is kept awake (it must not suspend for idleness before
// the action); the lock goes when the countdown pauses, is cancelled or fires, and before
// the program's own stand-by asks for the suspend.
class Scheduler final {
public:
    static constexpr std::uint32_t kTickMs = 1000;

    Scheduler(PowerActions& power, SoundPort& sound, KeepAwakePort& keepAwake,
              const AlertSettings& alerts, TimerPort& timers);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Attaching a view shows it the present texts and states at once.
    void setView(SchedulerView* view);
    void setWarnings(WarningHooks* warnings) { m_warnings = warnings; }
    void setTriggers(TriggerHooks* triggers) { m_triggers = triggers; }

    // The time controls: hours 0 to 900, minutes 1 to 60 (0 allowed with an hour set).
    SpinEditModel& hoursEdit() { return m_hours; }
    SpinEditModel& minutesEdit() { return m_minutes; }
    PowerAction checkedAction() const { return m_checked; }
    // Checks a radio of "Choose Action" as a click does: when the choice changes, the
    // radio's click handler runs.
    void checkAction(PowerAction action);
    // The chosen action's row: the radio last clicked, or the checked one once the start-up
    // has aligned them; nullptr before either.
    const ActionRow* chosenAction() const { return m_chosen; }
    // Its lower-case word ("shutdown", "reboot", "logoff", "standby"), empty before.
    std::string actionWord() const { return m_chosen ? m_chosen->word : ""; }

    // State and outputs.
    const SchedulerState& state() const { return m_state; }
    // The countdown runs (its running flag is 1).
    bool isRunning() const { return m_state.running == 1; }
    // A trigger waits for its moment (showWaiting), before any countdown.
    bool isWaiting() const { return m_waiting; }
    const std::string& waitingStatus() const { return m_waitingStatus; }
    // The time left on the countdown.
    std::uint32_t secondsLeft() const;
    bool isTicking() const;
    const std::string& countdownText() const { return m_countdown; }
    const std::string& actionCaption() const { return m_actionCaption; }
    const std::string& timeGroupCaption() const { return m_timeGroupCaption; }
    const std::string& trayHint() const { return m_trayHint; }
    const std::string& applicationTitle() const { return m_applicationTitle; }
    const std::string& windowCaption() const { return m_windowCaption; }
    void setApplicationTitle(const std::string& title);

    // One tick of the countdown: warns at the lead time, counts one second down, performs
    // the action after 00 : 00 : 00.
    void tick();
    // The window's and the tray's start: the chosen trigger's, unless that is the countdown.
    void startCountdown(StartFrom from);
    // While a trigger waits, its status ("idle 12 of 30 min") stands where the countdown's
    // time would: the time label, the tray hint, the taskbar entry and the caption. The wait
    // ends with a cancel, a pause or a start, each of which lets the trigger go.
    void showWaiting(const std::string& status);
    // The trigger's moment has come: the warning's lead time (none where no warning is set),
    // then the action, as the end of a countdown.
    void runToAction();
    // The warning's lead time in seconds as runToAction counts it: 0 without a warning.
    int warningLeadSeconds() const;
    // A start from outside the window with a time of its own: the edits show its whole hours
    // and minutes (their change handlers run as for a typed time, hours first), then the
    // countdown runs from exactly `seconds`, started as the tray's "Start Timer".
    void startCountdownFor(std::uint32_t seconds);
    // A start from outside the window without a time: from the hours and minutes set in the
    // window with 0 seconds, as the tray's "Start Timer".
    void startCountdownFromSetTime();
    void pauseCountdown();
    void cancelCountdown();
    // The alert window's "CANCEL TIMER", and a cancel from outside the window: the countdown is
    // cancelled, then the alert window closes.
    void cancelTimer();
    // Stops the countdown, reloads the set time and performs the checked action.
    void fireAction();
    // The program is closing: the tick timer stops and the countdown with it, so that nothing
    // is performed, shown or played from here on. The texts stay as they are.
    void stopForExit();
    // The user left the hours or the minutes edit.
    void hoursEditLeft();
    void minutesEditLeft();
    // "ShutDown Settings" came to the front.
    void shutDownSettingsShown();
    // An item of the Quick Action menu: `action` at once, without the countdown; its shut down
    // does not ask to power the machine off. It offers no stand by.
    void quickAction(PowerAction action);

    // Start-up: `secondsLeft` 0 and `minutesLeft` from the minutes edit (before the load).
    void resetFromMinuteAtCreation();
    // The settings load's two steps: the countdown's hours as stored (the rest stays), then
    // its minutes as stored with 0 seconds.
    void loadHours(int hours);
    void loadMinutes(int minutes);
    // Start-up: the 1 s tick starts again from now, unless a countdown runs (its second would
    // stretch). The program is built while the splash shows; restarted with the window's
    // creation steps, the tick falls due together with the detector's poll, one wake-up a
    // second instead of two.
    void restartIdleTick();
    // Start-up: hours and minutes shown with two digits.
    void showTimeWithTwoDigits();
    // Start-up: the action label and the chosen action from the checked radio, in the
    // start-up form.
    void alignActionWithCheckedRadio();

private:
    void hoursChanged();
    void minutesChanged();
    void actionClicked(PowerAction action);
    void reloadTimeFromControls();
    void showCountdown();
    void warnIfLeadTime();
    // Where the host says now that it cannot do the chosen action, it is told and true.
    bool refusedBeforehand();
    // The countdown itself, from the time in m_state; a wait the trigger had is let go.
    void beginCountdown(StartFrom from);
    void letTriggerGo();
    using ShowText = void (SchedulerView::*)(const std::string&);
    void setText(std::string& field, const std::string& text, ShowText show);

    PowerActions& m_power;
    SoundPort& m_sound;
    KeepAwakePort& m_keepAwake;
    const AlertSettings& m_alerts;
    std::unique_ptr<PeriodicTimer> m_tickTimer;
    SchedulerView* m_view = nullptr;
    WarningHooks* m_warnings = nullptr;
    TriggerHooks* m_triggers = nullptr;
    bool m_waiting = false;
    std::string m_waitingStatus;

    SchedulerState m_state;
    SpinEditModel m_hours;
    SpinEditModel m_minutes;
    PowerAction m_checked = PowerAction::ShutDown;
    const ActionRow* m_chosen = nullptr;
    bool m_inTick = false;

    std::string m_countdown = kTimerStopped;
    std::string m_actionCaption = "ShutDown";
    std::string m_timeGroupCaption = "Time before ShutDown";
    std::string m_trayHint;
    std::string m_applicationTitle;
    std::string m_windowCaption = kDesignCaption;
};

} // namespace kelvane
