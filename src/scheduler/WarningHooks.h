#pragma once

#include <string>

namespace kelvane {

struct ActionRow;

// What the countdown needs from the warnings. Each call only performs its warning; the
// tick decides when.
class WarningHooks {
public:
    virtual ~WarningHooks() = default;
    virtual void showAlertWindow() = 0; // marks it shown by the countdown, then shows it
    virtual void playAlertSound() = 0;
    // Speaks `action`'s warning sentence with the lead time; returns when it has been spoken.
    virtual void speakWarning(const ActionRow& action) = 0;
    virtual bool alertWindowShowing() const = 0;
    virtual void setAlertLine(const std::string& line) = 0; // the window's live line
    virtual void closeAlertWindow() = 0;
    // True while a sentence is being spoken outside a tick (a preview): the ticks that fall
    // due meanwhile are dropped, as they are inside one.
    virtual bool speaking() const = 0;
};

} // namespace kelvane
