#pragma once

namespace kelvane {

// What the countdown needs from the trigger the user chose (a clock time, being away, a
// program's end, a quiet computer): whether a start is the trigger's, and the end of a wait.
class TriggerHooks {
public:
    virtual ~TriggerHooks() = default;
    // A start from the window or the tray: true when the chosen trigger has taken it (it
    // waits now, or has told the user why it cannot); the countdown does not start then. False
    // for the countdown itself.
    virtual bool startChosenTrigger() = 0;
    // The countdown was cancelled, paused, started again or performed its action: whatever the
    // trigger waits on is let go.
    virtual void stopWaiting() = 0;
};

} // namespace kelvane
