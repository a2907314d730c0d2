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

// The controls of the System time page as the synchroniser shows them. The synchroniser holds
// the page's state (the chosen server, interval and sync box) and tells the view; the view
// tells the synchroniser what the user chose (TimeSync::serverChosen, intervalChosen,
// syncBoxTicked). Nothing here runs a handler.
class SyncPageView {
public:
    virtual ~SyncPageView() = default;

    virtual void setText(PageText field, const std::string& text) = 0;

    // The server box selects entry `index`: 0 is the empty first entry, -1 none.
    virtual void showServerEntry(int index) = 0;
    // The interval box selects entry `index`, -1 none.
    virtual void showIntervalEntry(int index) = 0;
    // "Next time syncronize local clock".
    virtual void showSyncTicked(bool ticked) = 0;

    // The user's short date format, long time format and decimal separator.
    virtual std::string shortDateText(const CalendarTime& time) const = 0;
    virtual std::string longTimeText(const CalendarTime& time) const = 0;
    virtual std::string decimalSeparator() const = 0;
};

} // namespace kelvane
