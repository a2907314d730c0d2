#pragma once

// Declared here so that <windows.h> stays in the .cpp files.
struct _SYSTEMTIME;
struct _TIME_ZONE_INFORMATION;

namespace kelvane {

// The Win32 functions behind Win32ClockPort. Production uses system(); tests replace
// SetSystemTime with a recording fake, since under Wine run as root it may set the host's
// clock, and may fix the clock readings. Types are those of <windows.h>; the .cpp checks
// them.
struct Win32ClockApi {
    void(__stdcall* getSystemTime)(_SYSTEMTIME* time);
    void(__stdcall* getLocalTime)(_SYSTEMTIME* time);
    // SystemTimeToTzSpecificLocalTime: the local time of a UTC time (null zone: the current
    // one, with its daylight rule).
    int(__stdcall* systemTimeToLocal)(const _TIME_ZONE_INFORMATION* zone, const _SYSTEMTIME* utc,
                                      _SYSTEMTIME* local);
    int(__stdcall* setSystemTime)(const _SYSTEMTIME* time);

    // The real functions of kernel32.
    static Win32ClockApi system();
};

} // namespace kelvane
