#pragma once

#include "ClockPort.h"
#include "Win32ClockApi.h"

namespace kelvane {

// ClockPort over GetSystemTime, GetLocalTime and SetSystemTime.
//
// setLocalTime sets the clock in UTC: the wanted local time is taken as a shift of the
// local time now (one UTC reading, turned local by the current zone rules) and that shift is
// added to the UTC reading. SetLocalTime would convert with the daylight-saving rule in force
// at the moment of the call, which across a change of the rule sets the clock an hour off
// (its documentation asks to call it twice); the shift is exact whatever the rules. The
// system-time privilege is enabled for the call, as SetSystemTime requires. It reports
// before it returns: ok, or the system's message for GetLastError when the clock was not
// set.
class Win32ClockPort final : public ClockPort {
public:
    explicit Win32ClockPort(const Win32ClockApi& api = Win32ClockApi::system());

    CalendarTime utcNow() override;
    CalendarTime localNow() override;
    void setLocalTime(const CalendarTime& local, SetDone done) override;

private:
    Win32ClockApi m_api;
};

} // namespace kelvane
