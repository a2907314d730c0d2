#include "Scheduler.h"

#include "AlertSettings.h"
#include "KeepAwakePort.h"
#include "PowerActions.h"
#include "PowerPort.h"
#include "SoundPort.h"
#include "TimerPort.h"

#include <algorithm>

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

std::string alertLine(const std::string& action, int seconds) {
    return "Your computer will " + action + " in  " + std::to_string(seconds) + " seconds";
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

Scheduler::Scheduler(PowerActions& power, SoundPort& sound, KeepAwakePort& keepAwake,
                     const AlertSettings& alerts, TimerPort& timers)
    : m_power(power)
    , m_sound(sound)
    , m_keepAwake(keepAwake)
    , m_alerts(alerts)
    , m_tickTimer(timers.createTimer())
    , m_hours(0, 900, 0)
    , m_minutes(1, 60, 5) {
    m_hours.setChangeHandler([this] { hoursChanged(); });
    m_minutes.setChangeHandler([this] { minutesChanged(); });
    m_tickTimer->start(kTickMs, [this] { tick(); });
}

Scheduler::~Scheduler() = default;

void Scheduler::setView(SchedulerView* view) {
    m_view = view;
    if (m_view == nullptr)
        return;
    m_view->showCountdown(m_countdown);
    m_view->showActionCaption(m_actionCaption);
    m_view->showTimeGroupCaption(m_timeGroupCaption);
    m_view->showTrayHint(m_trayHint);
    m_view->showApplicationTitle(m_applicationTitle);
    m_view->showWindowCaption(m_windowCaption);
    m_view->showCheckedAction(m_checked);
}

std::uint32_t Scheduler::secondsLeft() const {
    return std::uint32_t{m_state.hoursLeft} * 3600 +
           static_cast<std::uint32_t>(m_state.minutesLeft) * 60 +
           static_cast<std::uint32_t>(m_state.secondsLeft);
}

bool Scheduler::isTicking() const {
    return m_tickTimer->isActive();
}

void Scheduler::checkAction(PowerAction action) {
    if (action == m_checked)
        return;
    m_checked = action;
    if (m_view)
        m_view->showCheckedAction(action);
    actionClicked(action);
}

void Scheduler::setApplicationTitle(const std::string& title) {
    setText(m_applicationTitle, title, &SchedulerView::showApplicationTitle);
}

void Scheduler::tick() {
    // A box or a spoken sentence inside a tick keeps the event loop running; the ticks
    // that fall due meanwhile are dropped, not nested and not made up.
    if (m_inTick || (m_warnings && m_warnings->speaking()))
        return;
    TickGuard guard(m_inTick);
    if (m_state.running != 1)
        return;
    warnIfLeadTime();
    // A sentence being spoken keeps the event loop running: a pause, a cancel or the end of
    // the program given meanwhile (from the tray's D-Bus menu, say) holds from here on. The
    // rest of the tick works on the state as it is now.
    if (m_state.running != 1 || !m_tickTimer->isActive())
        return;
    if (m_state.secondsLeft != 0) {
        --m_state.secondsLeft;
        showCountdown();
        if (m_warnings && m_warnings->alertWindowShowing())
            m_warnings->setAlertLine(alertLine(m_actionCaption, m_state.secondsLeft));
    } else if (m_state.minutesLeft != 0) {
        m_state.secondsLeft = 59;
        --m_state.minutesLeft;
        showCountdown();
    } else if (m_state.hoursLeft != 0) {
        m_state.secondsLeft = 59;
        m_state.minutesLeft = 59;
        --m_state.hoursLeft;
        showCountdown();
    } else {
        fireAction();
    }
}

void Scheduler::warnIfLeadTime() {
    if (!m_alerts.warningEnabled() || m_warnings == nullptr)
        return;
    // A lead time that is not a whole number (cleared by the user) warns never.
    const auto lead = m_alerts.leadTime().textAsInt();
    if (!lead || m_state.hoursLeft != 0 || m_state.minutesLeft != 0 || m_state.secondsLeft != *lead)
        return;
    const AlertKind kind = m_alerts.kind();
    if (kind == AlertKind::Visual || kind == AlertKind::VisualAndAudio)
        m_warnings->showAlertWindow();
    if (kind == AlertKind::Audio)
        m_warnings->playAlertSound();
    // Nothing is spoken before an action has been chosen.
    if (kind == AlertKind::Voice && m_chosen)
        m_warnings->speakWarning(*m_chosen);
}

void Scheduler::showCountdown() {
    setText(m_countdown, formatCountdown(m_state), &SchedulerView::showCountdown);
    setText(m_trayHint, m_countdown, &SchedulerView::showTrayHint);
    setText(m_applicationTitle, actionWord() + ": " + m_countdown,
            &SchedulerView::showApplicationTitle);
    setText(m_windowCaption, "Time until " + m_actionCaption + ": " + m_countdown,
            &SchedulerView::showWindowCaption);
}

void Scheduler::restartIdleTick() {
    if (m_state.running == 1 || !m_tickTimer->isActive())
        return;
    m_tickTimer->start(kTickMs, [this] { tick(); });
}

bool Scheduler::refusedBeforehand() {
    return m_chosen && !m_power.mayCountDownTo(m_chosen->action);
}

void Scheduler::letTriggerGo() {
    m_waiting = false;
    m_waitingStatus.clear();
    if (m_triggers)
        m_triggers->stopWaiting();
}

void Scheduler::startCountdown(StartFrom from) {
    if (refusedBeforehand())
        return;
    if (m_triggers && m_triggers->startChosenTrigger())
        return;
    beginCountdown(from);
}

void Scheduler::showWaiting(const std::string& status) {
    m_waiting = true;
    m_waitingStatus = status;
    m_state.running = 0;
    m_keepAwake.keepAwake(kKeepAwakeReason);
    if (!m_tickTimer->isActive())
        m_tickTimer->start(kTickMs, [this] { tick(); });
    setText(m_countdown, status, &SchedulerView::showCountdown);
    setText(m_trayHint, m_actionCaption + ": " + status, &SchedulerView::showTrayHint);
    setText(m_applicationTitle, actionWord() + ": " + status, &SchedulerView::showApplicationTitle);
    setText(m_windowCaption, "Waiting to " + m_actionCaption + ": " + status,
            &SchedulerView::showWindowCaption);
}

int Scheduler::warningLeadSeconds() const {
    const auto lead = m_alerts.leadTime().textAsInt();
    return m_alerts.warningEnabled() && lead ? std::clamp(*lead, 0, 59) : 0;
}

void Scheduler::runToAction() {
    m_waiting = false;
    m_waitingStatus.clear();
    const int seconds = warningLeadSeconds();
    m_state.hoursLeft = 0;
    m_state.minutesLeft = 0;
    m_state.secondsLeft = static_cast<std::int8_t>(seconds);
    showCountdown();
    if (!m_tickTimer->isActive())
        m_tickTimer->start(kTickMs, [this] { tick(); });
    m_state.running = 1;
    m_keepAwake.keepAwake(kKeepAwakeReason);
    // The warning comes at once where it has a lead time, as the countdown's would at its
    // second.
    tick();
}

void Scheduler::beginCountdown(StartFrom from) {
    letTriggerGo();
    if (from == StartFrom::Button)
        m_sound.playSound(std::nullopt, snd::ASYNC);
    if (!m_tickTimer->isActive())
        m_tickTimer->start(kTickMs, [this] { tick(); });
    m_state.running = 1;
    m_keepAwake.keepAwake(kKeepAwakeReason);
    if (from == StartFrom::Tray && m_view)
        m_view->showMainPageIfSettingsShowing();
}

void Scheduler::startCountdownFor(std::uint32_t seconds) {
    if (refusedBeforehand())
        return;
    m_hours.setValue(static_cast<int>(seconds / 3600));
    m_minutes.setValue(static_cast<int>(seconds / 60 % 60));
    // Whether or not the edits changed (a value set again runs no handler) or clamped (0
    // minutes at 0 hours), the countdown runs from exactly this.
    m_state.hoursLeft = static_cast<std::uint16_t>(seconds / 3600);
    m_state.minutesLeft = static_cast<std::int8_t>(seconds / 60 % 60);
    m_state.secondsLeft = static_cast<std::int8_t>(seconds % 60);
    beginCountdown(StartFrom::Tray);
}

void Scheduler::startCountdownFromSetTime() {
    if (refusedBeforehand())
        return;
    reloadTimeFromControls();
    beginCountdown(StartFrom::Tray);
}

void Scheduler::pauseCountdown() {
    letTriggerGo();
    setText(m_windowCaption, kStoppedCaption, &SchedulerView::showWindowCaption);
    m_state.running = 0;
    m_keepAwake.allowSleep();
    setText(m_countdown, kTimerStopped, &SchedulerView::showCountdown);
}

void Scheduler::cancelCountdown() {
    letTriggerGo();
    setText(m_windowCaption, kStoppedCaption, &SchedulerView::showWindowCaption);
    m_state.running = 0;
    m_keepAwake.allowSleep();
    m_sound.playSound(std::nullopt, snd::ASYNC);
    setText(m_countdown, kTimerStopped, &SchedulerView::showCountdown);
    reloadTimeFromControls();
    setText(m_applicationTitle, kStoppedTitle, &SchedulerView::showApplicationTitle);
}

void Scheduler::cancelTimer() {
    cancelCountdown();
    if (m_warnings)
        m_warnings->closeAlertWindow();
}

void Scheduler::fireAction() {
    letTriggerGo();
    m_tickTimer->stop();
    m_state.running = 0;
    setText(m_countdown, kTimerStopped, &SchedulerView::showCountdown);
    reloadTimeFromControls();
    m_chosen = &actionRow(m_checked);
    if (m_chosen->suspends) {
        // Our own lock must not hold back our own stand-by: it goes first.
        const PowerAction action = m_chosen->action;
        m_keepAwake.allowSleep([this, action] { m_power.perform({action}); });
        return;
    }
    m_keepAwake.allowSleep();
    m_power.perform({m_chosen->action});
    if (m_chosen->action == PowerAction::LogOff) {
        if (m_view)
            m_view->closeMainWindow();
        if (m_warnings)
            m_warnings->closeAlertWindow();
    }
}

void Scheduler::stopForExit() {
    letTriggerGo();
    m_tickTimer->stop();
    m_state.running = 0;
    m_keepAwake.allowSleep();
}

void Scheduler::reloadTimeFromControls() {
    m_state.hoursLeft = static_cast<std::uint16_t>(m_hours.value());
    m_state.minutesLeft = static_cast<std::int8_t>(m_minutes.value());
    m_state.secondsLeft = 0;
}

void Scheduler::hoursChanged() {
    m_state.secondsLeft = 0;
    m_minutes.setMinimum(m_hours.value() > 0 ? 0 : 1);
    if (m_minutes.value() == 0 && m_hours.value() == 0)
        m_minutes.setValue(1);
    if (m_hours.text().empty())
        m_hours.setValue(0);
    m_state.hoursLeft = static_cast<std::uint16_t>(m_hours.value());
    m_state.minutesLeft = static_cast<std::int8_t>(m_minutes.value());
    putZeroInFront(m_hours);
}

void Scheduler::minutesChanged() {
    if (m_minutes.value() > 59) {
        m_hours.setValue(m_hours.value() + 1);
        m_minutes.setValue(m_minutes.value() - 60);
    }
    if (m_hours.value() == 0 && m_minutes.value() == 0) {
        m_minutes.setMinimum(1);
        m_minutes.setValue(1);
    } else if (m_hours.value() > 0 && m_minutes.value() == 0) {
        m_minutes.setMinimum(0);
    }
    if (m_minutes.text().empty())
        m_minutes.setValue(1);
    reloadTimeFromControls();
    putZeroInFront(m_minutes);
}

void Scheduler::hoursEditLeft() {
    if (m_hours.text().empty())
        m_hours.setValue(0);
    if (m_minutes.value() == 0 && m_hours.value() == 0)
        m_minutes.setValue(1);
    if (m_hours.value() < 10)
        setTextToZeroAndValue(m_hours);
}

void Scheduler::minutesEditLeft() {
    if (m_minutes.text().empty())
        m_minutes.setValue(m_hours.value() != 0 ? 0 : 1);
    if (m_minutes.value() == 0 && m_hours.value() == 0)
        m_minutes.setValue(1);
    if (m_minutes.value() < 10)
        setTextToZeroAndValue(m_minutes);
}

void Scheduler::actionClicked(PowerAction action) {
    const ActionRow& row = actionRow(action);
    m_chosen = &row;
    setText(m_actionCaption, row.clickedCaption, &SchedulerView::showActionCaption);
    setText(m_timeGroupCaption, row.timeGroupCaption, &SchedulerView::showTimeGroupCaption);
}

void Scheduler::shutDownSettingsShown() {
    setText(m_timeGroupCaption, "Time before " + m_actionCaption,
            &SchedulerView::showTimeGroupCaption);
}

void Scheduler::quickAction(PowerAction action) {
    PowerRequest request{action};
    if (action == PowerAction::ShutDown)
        request.powerOff = false;
    m_power.perform(request);
}

void Scheduler::resetFromMinuteAtCreation() {
    m_state.secondsLeft = 0;
    m_state.minutesLeft = static_cast<std::int8_t>(m_minutes.value());
}

void Scheduler::loadHours(int hours) {
    m_state.hoursLeft = static_cast<std::uint16_t>(hours);
}

void Scheduler::loadMinutes(int minutes) {
    m_state.minutesLeft = static_cast<std::int8_t>(minutes);
    m_state.secondsLeft = 0;
}

void Scheduler::showTimeWithTwoDigits() {
    if (m_hours.value() < 10)
        setTextToZeroAndValue(m_hours);
    if (m_minutes.value() < 10)
        setTextToZeroAndValue(m_minutes);
}

void Scheduler::alignActionWithCheckedRadio() {
    m_chosen = &actionRow(m_checked);
    setText(m_actionCaption, m_chosen->startupCaption, &SchedulerView::showActionCaption);
}

void Scheduler::setText(std::string& field, const std::string& text, ShowText show) {
    if (field == text)
        return;
    field = text;
    if (m_view)
        (m_view->*show)(field);
}

} // namespace kelvane
