#pragma once

#include <cstdint>
#include <string>

namespace kelvane {

// The alert window as the warnings see it. Its show event runs Warnings::alertWindowShown;
// its two buttons run Warnings::cancelTimer and Warnings::ignoreWarning.
class AlertView {
public:
    virtual ~AlertView() = default;

    // 0 when the window is created; the tick sets it to 1 before it shows the window;
    // nothing clears it.
    virtual std::uint8_t shownByCountdown() const = 0;
    virtual void setShownByCountdown(std::uint8_t value) = 0;

    // Shows the window centred on the main window (its show event runs alertWindowShown
    // before this returns); a window already showing is only brought to the front.
    virtual void showOrBringToFront() = 0;
    virtual bool isShowing() const = 0;

    // The live warning line.
    virtual void setWarningLine(const std::string& line) = 0;

    // Hides the window; the program goes on.
    virtual void closeWindow() = 0;
};

} // namespace kelvane
