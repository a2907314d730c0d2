#pragma once

#include <string>
#include <windows.h>

namespace kelvane::win32 {

// Controls keep the object names the program has always had, as the window property
// kObjectNameProperty (a global atom), so a test driver or an assistive tool can find a
// control by name across processes (GetPropW, GlobalGetAtomNameW).
inline constexpr const wchar_t* kObjectNameProperty = L"KelvaneObjectName";
void setObjectName(HWND window, const wchar_t* name);
std::wstring objectName(HWND window);
// The first window named `name` among the descendants of `parent` (depth first), or null.
HWND findByName(HWND parent, const wchar_t* name);

// Window texts in UTF-8; setText leaves a window whose text is already `text` alone (no
// repaint, no change notification).
std::string textOf(HWND window);
void setText(HWND window, const std::string& text);

// A font by face name and pixel height; the caller owns it (DeleteObject).
HFONT createFont(const wchar_t* face, int pixelHeight, bool bold = false);
// The height in pixels of `points` on the screen.
int pixelsOfPoints(int points);

// A child control with its font, control id and object name.
struct ControlSpec {
    const wchar_t* windowClass;
    const wchar_t* text;
    DWORD style;
    RECT bounds; // left, top, right, bottom in the parent's client area
    int id = 0;
    const wchar_t* name = nullptr;
    DWORD exStyle = 0;
};
HWND createControl(HWND parent, const ControlSpec& spec, HFONT font);

// A rectangle from a position and a size.
inline RECT rectAt(int left, int top, int width, int height) {
    return RECT{left, top, left + width, top + height};
}

// The program's module.
HINSTANCE instance();

} // namespace kelvane::win32
