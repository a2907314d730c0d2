#pragma once

#include "ClockPort.h"
#include "Win32ClockApi.h"

namespace kelvane {

// ClockPort over GetSystemTime, GetLocalTime and SetLocalTime. setLocalTime fills every
// field but the day of the week (left 0; the system ignores it) and reports before it
// returns: ok, or the system's message for GetLastError when SetLocalTime refused.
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
