#pragma once

// Declared here so that <windows.h> stays in the .cpp files.
struct _SYSTEMTIME;

namespace kelvane {

// The Win32 functions behind Win32ClockPort. Production uses system(); tests replace
// SetLocalTime with a recording fake, since under Wine run as root it may set the host's
// clock. Types are those of <windows.h>; the .cpp checks them.
struct Win32ClockApi {
    void(__stdcall* getSystemTime)(_SYSTEMTIME* time);
    void(__stdcall* getLocalTime)(_SYSTEMTIME* time);
    int(__stdcall* setLocalTime)(const _SYSTEMTIME* time);

    // The real functions of kernel32.
    static Win32ClockApi system();
};

} // namespace kelvane
