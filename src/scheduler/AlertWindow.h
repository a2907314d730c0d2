#pragma once

#include <cstdint>
#include <string>

namespace kelvane {

// The alert window (`TForm3`) as the warnings see it. Its show event runs
// Warnings::formshow; its two buttons run Warnings::ElPopupButton1Click and
// Warnings::ElPopupButton2Click.
class AlertWindow {
public:
    virtual ~AlertWindow() = default;

    // `shown_by_countdown`: 0 when the window is created; the tick sets it to 1 before it
    // shows the window; nothing clears it.
    virtual std::uint8_t shown_by_countdown() const = 0;
    virtual void set_shown_by_countdown(std::uint8_t value) = 0;

    // Shows the window centred on the main window (its show event runs formshow before
    // this returns); a window already showing is only brought to the front.
    virtual void showOrBringToFront() = 0;
    virtual bool isShowing() const = 0;

    // The live warning line, the label `sec`.
    virtual void setSecLine(const std::string& line) = 0;

    // Hides the window; the program goes on.
    virtual void closeWindow() = 0;
};

} // namespace kelvane
