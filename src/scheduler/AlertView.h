#pragma once

#include <string>

namespace kelvane {

// The alert window as the warnings see it. Its show and hide run Warnings::alertWindowShown and
// alertWindowHidden; its "IGNORE WARNING" runs Warnings::ignoreWarning, its "CANCEL TIMER"
// Scheduler::cancelTimer.
class AlertView {
public:
    virtual ~AlertView() = default;

    // Shows the window centred on the main window (its show runs alertWindowShown before this
    // returns); a window already showing is only brought to the front.
    virtual void showOrBringToFront() = 0;

    // The live warning line.
    virtual void setWarningLine(const std::string& line) = 0;

    // Hides the window (its hide runs alertWindowHidden); the program goes on.
    virtual void closeWindow() = 0;
};

} // namespace kelvane
