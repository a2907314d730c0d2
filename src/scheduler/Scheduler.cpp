#include "Scheduler.h"

#include "AlertSettings.h"
#include "PowerActions.h"
#include "SoundPort.h"

namespace kelvane {

namespace {

// "put a 0 in front of its text": only where the text is the value's plain digits, so a
// text that already has its zero, or is empty or not a number, stays as it is.
void putZeroInFront(SpinEditModel& edit) {
    if (edit.value() < 10 && edit.text() == std::to_string(edit.value()))
        edit.setText("0" + edit.text());
}

void setTextToZeroAndValue(SpinEditModel& edit) {
    edit.setText("0" + std::to_string(edit.value()));
}

std::string alertLine(const std::string& act, int seconds) {
    return "Your computer will " + act + " in  " + std::to_string(seconds) + " seconds";
}

// Decides nothing if a second tick would start inside a box the first one opened.
class TickGuard final {
public:
    explicit TickGuard(bool& flag)
        : m_flag(flag) {
        m_flag = true;
    }
    ~TickGuard() { m_flag = false; }
    TickGuard(const TickGuard&) = delete;
    TickGuard& operator=(const TickGuard&) = delete;

private:
    bool& m_flag;
};

} // namespace

Scheduler::Scheduler(PowerActions& power, SoundPort& sound, const AlertSettings& alerts)
    : m_power(power)
    , m_sound(sound)
    , m_alerts(alerts)
    , m_hour(0, 900, 0)
    , m_minute(1, 60, 5) {
    m_hour.setChangeHandler([this] { HourChange(); });
    m_minute.setChangeHandler([this] { minuteChange(); });
}

void Scheduler::checkAction(PowerAction action) {
    if (action == m_checked)
        return;
    m_checked = action;
    notify(SchedulerOutput::CheckedAction);
    actionClicked(action);
}

void Scheduler::setApplicationTitle(const std::string& title) {
    setText(m_applicationTitle, title, SchedulerOutput::ApplicationTitle);
}

void Scheduler::Timer1Timer() {
    // A box or a spoken sentence inside a tick keeps the event loop running; the ticks
    // that fall due meanwhile are dropped, not nested and not made up.
    if (m_inTick || (m_tickHold && m_tickHold()))
        return;
    TickGuard guard(m_inTick);
    if (m_state.running != 1)
        return;
    warnIfLeadTime();
    if (m_state.seconds_left != 0) {
        --m_state.seconds_left;
        showCountdown();
        if (m_warnings && m_warnings->alertWindowShowing())
            m_warnings->setAlertLine(alertLine(m_act, m_state.seconds_left));
    } else if (m_state.minutes_left != 0) {
        m_state.seconds_left = 59;
        --m_state.minutes_left;
        showCountdown();
    } else if (m_state.hours_left != 0) {
        m_state.seconds_left = 59;
        m_state.minutes_left = 59;
        --m_state.hours_left;
        showCountdown();
    } else {
        fire_action();
    }
}

void Scheduler::warnIfLeadTime() {
    if (!m_alerts.warn() || m_warnings == nullptr)
        return;
    // A lead time that is not a whole number (cleared by the user) warns never.
    const auto lead = m_alerts.sec_warn().textAsInt();
    if (!lead || m_state.hours_left != 0 || m_state.minutes_left != 0 ||
        m_state.seconds_left != *lead)
        return;
    const AlertKind kind = m_alerts.kind();
    if (kind == AlertKind::Visual || kind == AlertKind::VisualAndAudio)
        m_warnings->showAlertWindow();
    if (kind == AlertKind::Audio)
        m_warnings->playAlertSound();
    if (kind == AlertKind::Voice)
        m_warnings->speakWarning();
}

void Scheduler::showCountdown() {
    setText(m_time, countdown_text(m_state), SchedulerOutput::TimeLabel);
    setText(m_trayHint, m_time, SchedulerOutput::TrayHint);
    setText(m_applicationTitle, ActionWord + ": " + m_time, SchedulerOutput::ApplicationTitle);
    setText(m_windowCaption, "Time until " + m_act + ": " + m_time, SchedulerOutput::WindowCaption);
}

void Scheduler::start_countdown(StartFrom from) {
    if (from == StartFrom::Button)
        m_sound.playSound(std::nullopt, snd::ASYNC);
    setTickTimerEnabled(true);
    m_state.running = 1;
    if (from == StartFrom::Tray && m_view)
        m_view->showMainPageIfSettingsShowing();
}

void Scheduler::pause_countdown() {
    setText(m_windowCaption, kStoppedCaption, SchedulerOutput::WindowCaption);
    m_state.running = 0;
    setText(m_time, kTimerStopped, SchedulerOutput::TimeLabel);
}

void Scheduler::cancel_countdown() {
    setText(m_windowCaption, kStoppedCaption, SchedulerOutput::WindowCaption);
    m_state.running = 0;
    m_sound.playSound(std::nullopt, snd::ASYNC);
    setText(m_time, kTimerStopped, SchedulerOutput::TimeLabel);
    reloadTimeFromControls();
    setText(m_applicationTitle, kStoppedTitle, SchedulerOutput::ApplicationTitle);
}

void Scheduler::fire_action() {
    setTickTimerEnabled(false);
    m_state.running = 0;
    setText(m_time, kTimerStopped, SchedulerOutput::TimeLabel);
    reloadTimeFromControls();
    for (const ActionRow& row : actionRows()) {
        if (row.action == m_checked)
            ActionWord = row.word;
    }
    if (ActionWord == "shutdown") {
        m_power.exit_windows(ewx::SHUTDOWN + ewx::POWEROFF);
    } else if (ActionWord == "reboot") {
        m_power.exit_windows(ewx::REBOOT);
    } else if (ActionWord == "logoff") {
        m_power.exit_windows(ewx::LOGOFF);
        if (m_view)
            m_view->closeMainWindow();
        if (m_warnings)
            m_warnings->closeAlertWindow();
    } else if (ActionWord == "standby") {
        m_power.set_suspend_state(false, false, false);
    }
}

void Scheduler::reloadTimeFromControls() {
    m_state.hours_left = static_cast<std::uint16_t>(m_hour.value());
    m_state.minutes_left = static_cast<std::int8_t>(m_minute.value());
    m_state.seconds_left = 0;
}

void Scheduler::HourChange() {
    m_state.seconds_left = 0;
    m_minute.setMinimum(m_hour.value() > 0 ? 0 : 1);
    if (m_minute.value() == 0 && m_hour.value() == 0)
        m_minute.setValue(1);
    if (m_hour.text().empty())
        m_hour.setValue(0);
    m_state.hours_left = static_cast<std::uint16_t>(m_hour.value());
    m_state.minutes_left = static_cast<std::int8_t>(m_minute.value());
    putZeroInFront(m_hour);
}

void Scheduler::minuteChange() {
    if (m_minute.value() > 59) {
        m_hour.setValue(m_hour.value() + 1);
        m_minute.setValue(m_minute.value() - 60);
    }
    if (m_hour.value() == 0 && m_minute.value() == 0) {
        m_minute.setMinimum(1);
        m_minute.setValue(1);
    } else if (m_hour.value() > 0 && m_minute.value() == 0) {
        m_minute.setMinimum(0);
    }
    if (m_minute.text().empty())
        m_minute.setValue(1);
    reloadTimeFromControls();
    putZeroInFront(m_minute);
}

void Scheduler::hourEditExit() {
    if (m_hour.text().empty())
        m_hour.setValue(0);
    if (m_minute.value() == 0 && m_hour.value() == 0)
        m_minute.setValue(1);
    if (m_hour.value() < 10)
        setTextToZeroAndValue(m_hour);
}

void Scheduler::minuteEditExit() {
    if (m_minute.text().empty())
        m_minute.setValue(m_hour.value() != 0 ? 0 : 1);
    if (m_minute.value() == 0 && m_hour.value() == 0)
        m_minute.setValue(1);
    if (m_minute.value() < 10)
        setTextToZeroAndValue(m_minute);
}

void Scheduler::actionClicked(PowerAction action) {
    const ActionRow& row = actionRow(action);
    ActionWord = row.word;
    setText(m_act, row.actCaption, SchedulerOutput::ActCaption);
    setText(m_timegrp, row.timegrpCaption, SchedulerOutput::TimegrpCaption);
}

void Scheduler::ShutSettingsShow() {
    setText(m_timegrp, "Time before " + m_act, SchedulerOutput::TimegrpCaption);
}

void Scheduler::ShutDown1Click() {
    m_power.exit_windows(ewx::SHUTDOWN);
}
void Scheduler::Reboot1Click() {
    m_power.exit_windows(ewx::REBOOT);
}
void Scheduler::LogOff1Click() {
    m_power.exit_windows(ewx::LOGOFF);
}

void Scheduler::resetFromMinuteAtCreation() {
    m_state.seconds_left = 0;
    m_state.minutes_left = static_cast<std::int8_t>(m_minute.value());
}

void Scheduler::showTimeWithTwoDigits() {
    if (m_hour.value() < 10)
        setTextToZeroAndValue(m_hour);
    if (m_minute.value() < 10)
        setTextToZeroAndValue(m_minute);
}

void Scheduler::alignActionWithCheckedRadio() {
    const ActionRow& row = actionRow(m_checked);
    setText(m_act, row.startupCaption, SchedulerOutput::ActCaption);
    ActionWord = row.word;
}

void Scheduler::setTickTimerEnabled(bool enabled) {
    if (enabled == m_tickTimerEnabled)
        return;
    m_tickTimerEnabled = enabled;
    notify(SchedulerOutput::TickTimer);
}

void Scheduler::setText(std::string& field, const std::string& text, SchedulerOutput output) {
    if (field == text)
        return;
    field = text;
    notify(output);
}

void Scheduler::notify(SchedulerOutput output) {
    if (m_view)
        m_view->outputChanged(output);
}

} // namespace kelvane
