// A program for the process watch's tests to start, follow and end:
//   watched_program sleep MS           ends by itself after MS milliseconds
//   watched_program window TITLE MS    shows a top-level window of that title meanwhile
// Either way it ends after a minute at most, so that a test that failed half-way leaves
// nothing running for long.
#include <cwchar>
#include <windows.h>
// After <windows.h>, whose types it uses.
#include <shellapi.h>

namespace {

constexpr DWORD kLongestMs = 60000;

DWORD millisecondsOf(const wchar_t* text) {
    const unsigned long ms = std::wcstoul(text, nullptr, 10);
    return ms < kLongestMs ? static_cast<DWORD>(ms) : kLongestMs;
}

int showWindow(const wchar_t* title, DWORD ms) {
    const HWND window =
        CreateWindowExW(0, L"STATIC", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window)
        return 2;
    const ULONGLONG until = GetTickCount64() + ms;
    for (ULONGLONG now = GetTickCount64(); now < until; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(until - now), QS_ALLINPUT);
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    DestroyWindow(window);
    return 0;
}

} // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    int status = 1;
    if (argv && argc == 3 && std::wcscmp(argv[1], L"sleep") == 0) {
        Sleep(millisecondsOf(argv[2]));
        status = 0;
    } else if (argv && argc == 4 && std::wcscmp(argv[1], L"window") == 0) {
        status = showWindow(argv[2], millisecondsOf(argv[3]));
    }
    LocalFree(argv);
    return status;
}
