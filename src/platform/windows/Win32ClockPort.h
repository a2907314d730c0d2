#pragma once

#include "ClockPort.h"
#include "Win32ClockApi.h"

namespace kelvane {

// ClockPort over GetSystemTime, GetLocalTime and SetSystemTime. stepClock reads the UTC time,
// adds the offset (to the 100 ns of a FILETIME; the system keeps milliseconds) and sets the
// result with SetSystemTime. The clock is set in UTC: SetLocalTime would convert with the
// summer-time rule of the current moment, which is wrong in the hour summer time repeats and
// across a change. It reports before it returns: ok, or the system's message for
// GetLastError when SetSystemTime refused.
class Win32ClockPort final : public ClockPort {
public:
    explicit Win32ClockPort(const Win32ClockApi& api = Win32ClockApi::system());

    CalendarTime utcNow() override;
    CalendarTime localNow() override;
    void stepClock(std::int64_t offsetMicroseconds, SetDone done) override;

private:
    Win32ClockApi m_api;
};

} // namespace kelvane
