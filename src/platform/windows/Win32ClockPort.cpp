#include "Win32ClockPort.h"

#include "Win32ErrorText.h"

#include <windows.h>

namespace kelvane {

namespace {

CalendarTime fromSystemTime(const SYSTEMTIME& time) {
    return {time.wYear,   time.wMonth,  time.wDay,         time.wHour,
            time.wMinute, time.wSecond, time.wMilliseconds};
}

WORD toWord(int value) {
    return static_cast<WORD>(value);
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

void Win32ClockPort::setLocalTime(const CalendarTime& local, SetDone done) {
    SYSTEMTIME time{};
    time.wYear = toWord(local.year);
    time.wMonth = toWord(local.month);
    time.wDay = toWord(local.day);
    time.wHour = toWord(local.hour);
    time.wMinute = toWord(local.minute);
    time.wSecond = toWord(local.second);
    time.wMilliseconds = toWord(local.millisecond);
    SetResult result;
    result.ok = m_api.setLocalTime(&time) != 0;
    if (!result.ok)
        result.reason = win32ErrorText(GetLastError());
    if (done)
        done(result);
}

} // namespace kelvane
