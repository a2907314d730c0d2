#include "Ui.h"

#include "Win32Wide.h"

#include <vector>

namespace kelvane::win32 {

HINSTANCE instance() {
    return GetModuleHandleW(nullptr);
}

void setObjectName(HWND window, const wchar_t* name) {
    if (!window || !name)
        return;
    const ATOM atom = GlobalAddAtomW(name);
    SetPropW(window, kObjectNameProperty, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(atom)));
}

std::wstring objectName(HWND window) {
    const auto atom =
        static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(GetPropW(window, kObjectNameProperty)));
    if (atom == 0)
        return {};
    wchar_t name[256] = {};
    const UINT length = GlobalGetAtomNameW(atom, name, 256);
    return std::wstring(name, length);
}

HWND findByName(HWND parent, const wchar_t* name) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (objectName(child) == name)
            return child;
        if (HWND found = findByName(child, name))
            return found;
    }
    return nullptr;
}

std::string textOf(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(window, text.data(), length + 1);
    return toUtf8(text.data());
}

void setText(HWND window, const std::string& text) {
    if (textOf(window) == text)
        return;
    SetWindowTextW(window, toWide(text).c_str());
}

int pixelsOfPoints(int points) {
    HDC screen = GetDC(nullptr);
    const int pixels = MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    return pixels;
}

HFONT createFont(const wchar_t* face, int pixelHeight, bool bold) {
    return CreateFontW(-pixelHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, face);
}

HWND createControl(HWND parent, const ControlSpec& spec, HFONT font) {
    const RECT& r = spec.bounds;
    HWND control = CreateWindowExW(
        spec.exStyle, spec.windowClass, spec.text, WS_CHILD | WS_VISIBLE | spec.style, r.left,
        r.top, r.right - r.left, r.bottom - r.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), instance(), nullptr);
    if (control && font)
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    setObjectName(control, spec.name);
    return control;
}

} // namespace kelvane::win32
