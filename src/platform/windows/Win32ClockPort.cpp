#include "Win32ClockPort.h"

#include "Win32ErrorText.h"

#include <windows.h>

namespace kelvane {

namespace {

CalendarTime fromSystemTime(const SYSTEMTIME& time) {
    return {time.wYear,   time.wMonth,  time.wDay,         time.wHour,
            time.wMinute, time.wSecond, time.wMilliseconds};
}

} // namespace

Win32ClockPort::Win32ClockPort(const Win32ClockApi& api)
    : m_api(api) {}

CalendarTime Win32ClockPort::utcNow() {
    SYSTEMTIME time{};
    m_api.getSystemTime(&time);
    return fromSystemTime(time);
}

CalendarTime Win32ClockPort::localNow() {
    SYSTEMTIME time{};
    m_api.getLocalTime(&time);
    return fromSystemTime(time);
}

void Win32ClockPort::stepClock(std::int64_t offsetMicroseconds, SetDone done) {
    SetResult result;
    SYSTEMTIME now{};
    m_api.getSystemTime(&now);
    FILETIME nowTicks{};
    SYSTEMTIME target{};
    bool converted = SystemTimeToFileTime(&now, &nowTicks) != 0;
    if (converted) {
        ULARGE_INTEGER ticks{};
        ticks.LowPart = nowTicks.dwLowDateTime;
        ticks.HighPart = nowTicks.dwHighDateTime;
        // 100 ns units; unsigned arithmetic wraps, so a negative offset subtracts.
        ticks.QuadPart += static_cast<ULONGLONG>(offsetMicroseconds * 10);
        FILETIME targetTicks{ticks.LowPart, ticks.HighPart};
        converted = FileTimeToSystemTime(&targetTicks, &target) != 0;
    }
    if (converted) {
        // The day of the week is left as the conversion gives it; the system ignores it.
        result.ok = m_api.setSystemTime(&target) != 0;
    }
    if (!result.ok)
        result.reason = win32ErrorText(GetLastError());
    if (done)
        done(result);
}

} // namespace kelvane
