#include "ApplicationWindow.h"

#include "Ui.h"

namespace kelvane::win32 {

ApplicationWindow::ApplicationWindow(const std::wstring& title, HICON icon, HICON smallIcon) {
    RECT screen{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
    const int x = (screen.left + screen.right) / 2;
    const int y = (screen.top + screen.bottom) / 2;
    // No size: nothing of it shows but its taskbar button.
    createWindow(L"TApplication", 0, title.c_str(),
                 WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                 rectAt(x, y, 0, 0), nullptr, 0, icon);
    SendMessageW(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    setObjectName(hwnd(), L"Application");
}

void ApplicationWindow::setTitle(const std::string& title) {
    setText(hwnd(), title);
}

std::string ApplicationWindow::title() const {
    return textOf(hwnd());
}

void ApplicationWindow::showButton() {
    if (!IsWindowVisible(hwnd()))
        ShowWindow(hwnd(), SW_SHOWNA);
}

void ApplicationWindow::hideButton() {
    ShowWindow(hwnd(), SW_HIDE);
}

void ApplicationWindow::minimize() {
    m_commanded = true;
    showButton();
    ShowWindow(hwnd(), SW_MINIMIZE);
    m_commanded = false;
}

void ApplicationWindow::restore() {
    m_commanded = true;
    if (IsIconic(hwnd()))
        ShowWindow(hwnd(), SW_RESTORE);
    else
        showButton();
    m_commanded = false;
}

LRESULT ApplicationWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE: {
            const LRESULT result = Window::handleMessage(message, wParam, lParam);
            if (!m_commanded && m_minimized)
                m_minimized();
            return result;
        }
        case SC_RESTORE: {
            const LRESULT result = Window::handleMessage(message, wParam, lParam);
            if (!m_commanded && m_restored)
                m_restored();
            return result;
        }
        case SC_CLOSE:
            if (m_close)
                m_close();
            return 0;
        default:
            break;
        }
        break;
    case WM_CLOSE:
        if (m_close)
            m_close();
        return 0;
    default:
        break;
    }
    return Window::handleMessage(message, wParam, lParam);
}

} // namespace kelvane::win32
