#pragma once

// Win32 types used by the table, declared here so that <windows.h> stays in the .cpp files.
struct HINSTANCE__;
struct _LUID;
struct _OSVERSIONINFOA;
struct _TOKEN_PRIVILEGES;

namespace kelvane {

// The Win32 functions behind Win32PowerPort. Production uses system(); tests replace the
// calls that would act on the machine (ExitWindowsEx, LockWorkStation, and GetProcAddress so
// that no real SetSuspendState is ever called) with recording fakes. Types are those of
// <windows.h>; the .cpp checks each one against the real declaration.
struct Win32PowerApi {
    using Bool = int;
    using Dword = unsigned long;
    using Handle = void*;
    using Module = HINSTANCE__*;
    using Proc = long long(__stdcall*)();

    Bool(__stdcall* getVersionExA)(_OSVERSIONINFOA* info);
    Handle(__stdcall* getCurrentProcess)();
    Bool(__stdcall* openProcessToken)(Handle process, Dword access, Handle* token);
    Bool(__stdcall* lookupPrivilegeValueA)(const char* systemName, const char* name, _LUID* luid);
    Bool(__stdcall* adjustTokenPrivileges)(Handle token, Bool disableAll,
                                           _TOKEN_PRIVILEGES* newState, Dword bufferLength,
                                           _TOKEN_PRIVILEGES* previousState, Dword* returnLength);
    Bool(__stdcall* closeHandle)(Handle handle);
    Bool(__stdcall* exitWindowsEx)(unsigned int flags, Dword reason);
    Module(__stdcall* getModuleHandleA)(const char* name);
    Module(__stdcall* loadLibraryA)(const char* name);
    Proc(__stdcall* getProcAddress)(Module module, const char* name);
    Bool(__stdcall* lockWorkStation)();

    // The real functions of kernel32, advapi32 and user32.
    static Win32PowerApi system();
};

} // namespace kelvane
