#include "Win32ClockPort.h"

#include "Win32ErrorText.h"

#include <windows.h>

namespace kelvane {

namespace {

CalendarTime fromSystemTime(const SYSTEMTIME& time) {
    return {time.wYear,   time.wMonth,  time.wDay,         time.wHour,
            time.wMinute, time.wSecond, time.wMilliseconds};
}

SYSTEMTIME toSystemTime(const CalendarTime& time) {
    SYSTEMTIME result{};
    result.wYear = static_cast<WORD>(time.year);
    result.wMonth = static_cast<WORD>(time.month);
    result.wDay = static_cast<WORD>(time.day);
    result.wHour = static_cast<WORD>(time.hour);
    result.wMinute = static_cast<WORD>(time.minute);
    result.wSecond = static_cast<WORD>(time.second);
    result.wMilliseconds = static_cast<WORD>(time.millisecond);
    return result;
}

// 100-nanosecond units since 1601 of a calendar time read without any zone; false for a
// time that is no calendar time.
bool ticksOf(const SYSTEMTIME& time, long long& ticks) {
    FILETIME file{};
    if (!SystemTimeToFileTime(&time, &file))
        return false;
    ticks = static_cast<long long>((static_cast<unsigned long long>(file.dwHighDateTime) << 32) |
                                   file.dwLowDateTime);
    return true;
}

bool timeOf(long long ticks, SYSTEMTIME& time) {
    if (ticks < 0)
        return false;
    FILETIME file{};
    file.dwLowDateTime = static_cast<DWORD>(static_cast<unsigned long long>(ticks) & 0xFFFFFFFFu);
    file.dwHighDateTime = static_cast<DWORD>(static_cast<unsigned long long>(ticks) >> 32);
    return FileTimeToSystemTime(&file, &time) != 0;
}

// SetSystemTime needs SE_SYSTEMTIME_NAME enabled; it is disabled in every token by default.
void enableSystemTimePrivilege() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return;
    TOKEN_PRIVILEGES privileges{};
    if (LookupPrivilegeValueW(nullptr, SE_SYSTEMTIME_NAME, &privileges.Privileges[0].Luid)) {
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    }
    CloseHandle(token);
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
    SetResult result;
    SYSTEMTIME utcNow{};
    SYSTEMTIME localNow{};
    m_api.getSystemTime(&utcNow);
    long long utcTicks = 0;
    long long localTicks = 0;
    long long wantedTicks = 0;
    SYSTEMTIME utcWanted{};
    if (!m_api.systemTimeToLocal(nullptr, &utcNow, &localNow) || !ticksOf(utcNow, utcTicks) ||
        !ticksOf(localNow, localTicks) || !ticksOf(toSystemTime(local), wantedTicks) ||
        !timeOf(utcTicks + (wantedTicks - localTicks), utcWanted)) {
        result.reason = win32ErrorText(ERROR_INVALID_PARAMETER);
    } else {
        enableSystemTimePrivilege();
        result.ok = m_api.setSystemTime(&utcWanted) != 0;
        if (!result.ok)
            result.reason = win32ErrorText(GetLastError());
    }
    if (done)
        done(result);
}

} // namespace kelvane
