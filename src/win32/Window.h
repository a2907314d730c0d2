#pragma once

#include <functional>
#include <string>
#include <windows.h>

namespace kelvane::win32 {

// A window of ours: the window procedure hands every message to handleMessage() of the
// object that made the window. The object destroys its window with it.
//
// A failure that leaves a handler (an exception) never unwinds into the window system: it is
// shown by the program's error display, as the Linux program shows what nobody caught, and
// the message counts as handled.
class Window {
public:
    using ErrorDisplay = std::function<void(const std::string& text)>;
    // Replaces the error display; the default is an error box captioned "kelvane".
    static void setErrorDisplay(ErrorDisplay display);
    static void showError(const std::string& text);

    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND hwnd() const { return m_window; }

protected:
    // Registers `className` once (the procedure is ours), then makes the window.
    void createWindow(const wchar_t* className, DWORD exStyle, const wchar_t* title, DWORD style,
                      const RECT& bounds, HWND parent, UINT classStyle = 0, HICON icon = nullptr);
    // Everything not handled goes to DefWindowProcW.
    virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The window is gone (WM_NCDESTROY); the object stays.
    virtual void windowDestroyed() {}

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_window = nullptr;
};

} // namespace kelvane::win32
