#include "SplashWindow.h"

#include "Pictures.h"
#include "Ui.h"

namespace kelvane::win32 {

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 322;
constexpr UINT_PTR kHideTimer = 1;

} // namespace

SplashWindow::SplashWindow(HWND owner, const Pictures& pictures)
    : m_pictures(pictures) {
    RECT screen{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
    const int left = screen.left + (screen.right - screen.left - kWidth) / 2;
    const int top = screen.top + (screen.bottom - screen.top - kHeight) / 2;
    createWindow(L"TForm2", WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"Splash", WS_POPUP,
                 rectAt(left, top, kWidth, kHeight), owner);
    setObjectName(hwnd(), L"TForm2");
    m_timerActive = SetTimer(hwnd(), kHideTimer, kShowMs, nullptr) != 0;
}

void SplashWindow::showAndPaint() {
    ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd());
}

void SplashWindow::waitUntilHidden() {
    MSG message{};
    while (m_timerActive && GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void SplashWindow::hideSplash() {
    ShowWindow(hwnd(), SW_HIDE);
    KillTimer(hwnd(), kHideTimer);
    m_timerActive = false;
}

LRESULT SplashWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        if (wParam == kHideTimer) {
            hideSplash();
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd(), &ps);
        // `Image1`: the picture at the top left, larger than the window by a few pixels.
        Pictures::drawPicture(dc, m_pictures.splash(), 0, 0);
        EndPaint(hwnd(), &ps);
        return 0;
    }
    default:
        break;
    }
    return Window::handleMessage(message, wParam, lParam);
}

} // namespace kelvane::win32
