#pragma once

#include "ClockPort.h"

#include <string>

namespace kelvane {

// The text fields of the System time page.
enum class PageText {
    Status,        // the status line
    LocalTime,     // "Local time and date"
    ServerTime,    // "Server time & date"
    RoundTripTime, // "round trip time (msec)"
    ClockError,    // "clock error (sec)"
};

// The controls of the System time page as the synchroniser reads and writes them. The
// controls hold the state the page shows; the synchroniser holds the rest.
class SyncPageView {
public:
    virtual ~SyncPageView() = default;

    virtual void setText(PageText field, const std::string& text) = 0;

    // The server box: the selected entry's text, empty when the empty entry or nothing is
    // selected.
    virtual std::string serverText() const = 0;
    // Selects entry `index` (0 is the empty first entry). When the text changes this runs
    // TimeSync::serverChosen before it returns.
    virtual void selectServerEntry(int index) = 0;
    // Selects no entry; runs no handler.
    virtual void clearServerSelection() = 0;

    // The interval box: the selected entry's position, -1 when none is selected.
    virtual int intervalIndex() const = 0;
    virtual void selectIntervalEntry(int index) = 0;

    // "Next time syncronize local clock".
    virtual bool syncTicked() const = 0;
    virtual void setSyncTicked(bool ticked) = 0;

    // The user's short date format, long time format and decimal separator.
    virtual std::string shortDateText(const CalendarTime& time) const = 0;
    virtual std::string longTimeText(const CalendarTime& time) const = 0;
    virtual std::string decimalSeparator() const = 0;
};

} // namespace kelvane
