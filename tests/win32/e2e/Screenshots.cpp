// Takes the README's pictures of the Windows program under Wine: starts kelvane.exe, brings
// each page, the tray menu and the alert window forward as a user would, and writes what the
// screen shows of them as .bmp files into the folder it is given (scripts/screenshots-windows
// turns them into docs/windows/*.png).

#include "CommandIds.h"
#include "ProgramDriver.h"
#include "Win32Wide.h"

#include <cstdio>
#include <string>

namespace {

using namespace kelvane::testing;
namespace ids = kelvane::win32::ids;

// The screen inside `area`, as a 24-bit .bmp.
bool capture(const RECT& area, const std::wstring& file) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    SelectObject(memory, old);
    const DWORD stride = ((static_cast<DWORD>(width) * 3) + 3) & ~3u;
    const DWORD size = stride * static_cast<DWORD>(height);
    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof header + sizeof info.bmiHeader;
    header.bfSize = header.bfOffBits + size;
    const HANDLE out = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    const bool ok = out != INVALID_HANDLE_VALUE &&
                    WriteFile(out, &header, sizeof header, &written, nullptr) &&
                    WriteFile(out, &info.bmiHeader, sizeof info.bmiHeader, &written, nullptr) &&
                    WriteFile(out, bits, size, &written, nullptr);
    if (out != INVALID_HANDLE_VALUE)
        CloseHandle(out);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}

RECT rectOf(HWND window, int margin = 0) {
    RECT rect{};
    GetWindowRect(window, &rect);
    InflateRect(&rect, margin, margin);
    return rect;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: windows_screenshots DIR\n");
        return 2;
    }
    const std::wstring dir = std::wstring(argv[1]) + L"\\";
    ProgramFolder folder;
    folder.copySkins();
    ProgramRun run(folder);
    HWND splash = waitForTopWindow(L"TForm2", run.processId(), 15000);
    if (splash) {
        Sleep(400);
        capture(rectOf(splash), dir + L"splash.bmp");
    }
    HWND main = waitForTopWindow(L"TForm1", run.processId(), 15000);
    if (!main) {
        std::fprintf(stderr, "no main window\n");
        return 1;
    }
    Sleep(800);
    const struct {
        int command;
        const wchar_t* name;
    } pages[] = {{ids::MainTimer1, L"page-main-timer"},
                 {ids::ShutDownSettings2, L"page-shutdown-settings"},
                 {ids::KLVSkinChanger1, L"page-skin-changer"},
                 {ids::Alerts1, L"page-alerts"},
                 {ids::GeneralSettings1, L"page-settings-general"},
                 {ids::FontsSettings1, L"page-settings-fonts"},
                 {ids::SystemTime1, L"page-system-time"},
                 {ids::About1, L"page-about"}};
    for (const auto& page : pages) {
        command(main, page.command);
        Sleep(600);
        capture(rectOf(main), dir + page.name + L".bmp");
    }

    // When, with a quiet computer chosen; then the countdown again.
    command(main, ids::ShutDownSettings2);
    Sleep(300);
    pickTab(control(main, L"pressets"), 2);
    for (const wchar_t* name : {L"when_quiet", L"quiet_cpu", L"quiet_net"})
        click(control(main, name));
    Sleep(600);
    capture(rectOf(main), dir + L"page-when.bmp");
    click(control(main, L"after_time"));

    // The tray menu, opened as a right click on the icon opens it, at the window's corner.
    command(main, ids::MainTimer1);
    const RECT frame = rectOf(main);
    SetCursorPos(frame.right - 40, frame.bottom - 40);
    PostMessageW(main, WM_APP + 10, 1, WM_RBUTTONUP);
    Sleep(800);
    capture(RECT{frame.right - 260, frame.bottom - 260, frame.right, frame.bottom},
            dir + L"tray-menu.bmp");
    keybd_event(VK_ESCAPE, 0, 0, 0);
    keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
    Sleep(300);

    // The alert window over the main window: a countdown a second into its last minute.
    ProgramRun reboot(folder, L"--reboot 1m");
    reboot.waitForExit(10000);
    HWND alert = waitForTopWindow(L"TForm3", run.processId(), 70000);
    if (alert) {
        Sleep(1200);
        RECT both = rectOf(main);
        const RECT own = rectOf(alert);
        UnionRect(&both, &both, &own);
        capture(both, dir + L"alert-window.bmp");
        click(control(alert, L"ElPopupButton1"));
        Sleep(300);
    }
    command(main, ids::Exit1);
    run.waitForExit(10000);
    return 0;
}
