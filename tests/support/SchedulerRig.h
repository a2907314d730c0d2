#pragma once

#include "AlertSettings.h"
#include "FakeKeepAwake.h"
#include "FakeMessageBox.h"
#include "FakePowerPort.h"
#include "FakeSoundPort.h"
#include "FakeTimerPort.h"
#include "PowerActions.h"
#include "Scheduler.h"

namespace kelvane::testing {

// The countdown as the program wires it, over recording fakes of the power port, the message
// boxes and (unless told otherwise) the sound port, with a tick timer that ticks on demand.
template <typename Sound = FakeSoundPort> struct BasicSchedulerRig {
    BasicSchedulerRig() = default;
    BasicSchedulerRig(const BasicSchedulerRig&) = delete;
    BasicSchedulerRig& operator=(const BasicSchedulerRig&) = delete;

    // The main window's creation, as far as the countdown takes part in it.
    void runCreationSteps() {
        scheduler.resetFromMinuteAtCreation();
        scheduler.showTimeWithTwoDigits();
        scheduler.alignActionWithCheckedRadio();
    }

    // The scheduler's one-second tick timer.
    FakeTimer& tickTimer() { return timers.timer(0); }
    // `count` ticks of the tick timer (none while it is stopped).
    void ticks(int count) { tickTimer().fire(count); }

    FakePowerPort power;
    FakeMessageBox messages;
    Sound sound;
    FakeKeepAwake keepAwake;
    AlertSettings alerts;
    FakeTimerPort timers;
    PowerActions actions{power, messages};
    Scheduler scheduler{actions, sound, keepAwake, alerts, timers};
};

using SchedulerRig = BasicSchedulerRig<>;

} // namespace kelvane::testing
