// Holds the Wine prefix's desktop open while the tests run.
//
// Wine's desktop process ends a few seconds after the last program that used it, and the
// next program starts it again. A test program that starts while it ends or comes back may
// be refused every window: CreateWindowEx fails (with "Class does not exist", or with no
// error at all) for a class it has just registered. This program takes the desktop with a
// window of its own, says "ready" on its standard output, and waits until the server ends
// it.
#include <cstdio>
#include <windows.h>

int main() {
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (!window) {
        std::fprintf(stderr, "wine_desktop_keeper: no window (error %lu)\n", GetLastError());
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}
