#include "Window.h"

#include "Ui.h"
#include "Win32Wide.h"

#include <exception>

namespace kelvane::win32 {

namespace {

Window::ErrorDisplay& errorDisplay() {
    static Window::ErrorDisplay display;
    return display;
}

} // namespace

void Window::setErrorDisplay(ErrorDisplay display) {
    errorDisplay() = std::move(display);
}

void Window::showError(const std::string& text) {
    if (errorDisplay()) {
        errorDisplay()(text);
        return;
    }
    MessageBoxW(GetActiveWindow(), toWide(text).c_str(), L"kelvane", MB_OK | MB_ICONERROR);
}

Window::~Window() {
    if (m_window) {
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
}

void Window::createWindow(const wchar_t* className, DWORD exStyle, const wchar_t* title,
                          DWORD style, const RECT& bounds, HWND parent, UINT classStyle,
                          HICON icon) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (!GetClassInfoExW(instance(), className, &existing)) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = classStyle;
        windowClass.lpfnWndProc = &Window::windowProc;
        windowClass.hInstance = instance();
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hIcon = icon;
        windowClass.hIconSm = icon;
        windowClass.lpszClassName = className;
        RegisterClassExW(&windowClass);
    }
    CreateWindowExW(exStyle, className, title, style, bounds.left, bounds.top,
                    bounds.right - bounds.left, bounds.bottom - bounds.top, parent, nullptr,
                    instance(), this);
}

LRESULT Window::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(m_window, message, wParam, lParam);
}

LRESULT CALLBACK Window::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        LRESULT result = 0;
        try {
            result = self->handleMessage(message, wParam, lParam);
        } catch (const std::exception& error) {
            showError(error.what());
        }
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->m_window = nullptr;
        self->windowDestroyed();
        return result;
    }
    try {
        return self->handleMessage(message, wParam, lParam);
    } catch (const std::exception& error) {
        showError(error.what());
    } catch (...) {
        showError("Unknown error");
    }
    return 0;
}

} // namespace kelvane::win32
