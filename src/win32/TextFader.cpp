#include "TextFader.h"

#include "Look.h"
#include "Ui.h"
#include "Win32Wide.h"

namespace kelvane::win32 {

namespace {

constexpr UINT_PTR kFrameTimer = 1;
constexpr UINT kFrameMs = 40;
// While hidden (its page is not in front) it only looks now and then whether it shows again.
constexpr UINT kHiddenMs = 500;

int mix(int from, int to, double part) {
    return static_cast<int>(from + (to - from) * part + 0.5);
}

} // namespace

TextFader::TextFader(HWND parent, const wchar_t* name, const RECT& bounds, const Look& look)
    : m_look(look)
    , m_font(look.font())
    , m_start(GetTickCount64()) {
    createWindow(L"KelvaneTextFader", 0, L"", WS_CHILD | WS_VISIBLE, bounds, parent);
    setObjectName(hwnd(), name);
    updateTimer();
}

void TextFader::setLines(std::vector<std::string> lines) {
    m_lines = std::move(lines);
    m_start = GetTickCount64();
    step();
}

void TextFader::setActive(bool active) {
    m_active = active;
    updateTimer();
    InvalidateRect(hwnd(), nullptr, FALSE);
}

std::string TextFader::currentText() const {
    if (m_frame.line < 0 || m_frame.line >= static_cast<int>(m_lines.size()) ||
        m_frame.opacity <= 0)
        return {};
    return m_lines[static_cast<std::size_t>(m_frame.line)];
}

void TextFader::step() {
    // A hidden page shows nothing; the phase runs on by the clock.
    const bool visible = IsWindowVisible(hwnd()) != 0;
    if (m_framesRunning && visible != m_visible) {
        m_visible = visible;
        SetTimer(hwnd(), kFrameTimer, visible ? kFrameMs : kHiddenMs, nullptr);
    }
    if (!visible)
        return;
    const FadeFrame frame = fadeFrameAt(static_cast<long long>(GetTickCount64() - m_start),
                                        static_cast<int>(m_lines.size()), m_timing);
    if (frame.line == m_frame.line && frame.opacity == m_frame.opacity)
        return;
    m_frame = frame;
    // The window text is the line in front, for whoever reads it.
    setText(hwnd(), currentText());
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void TextFader::updateTimer() {
    const bool wanted = m_active;
    if (wanted == m_framesRunning)
        return;
    m_framesRunning = wanted;
    m_visible = true;
    if (wanted)
        SetTimer(hwnd(), kFrameTimer, kFrameMs, nullptr);
    else
        KillTimer(hwnd(), kFrameTimer);
}

void TextFader::paint(HDC dc) {
    RECT area{};
    GetClientRect(hwnd(), &area);
    const COLORREF background = m_look.page();
    const COLORREF colour = m_look.faderText();
    FillRect(dc, &area, m_look.pageBrush());
    const std::wstring text = toWide(currentText());
    if (!m_active || text.empty())
        return;
    const double part = m_frame.opacity;
    SetTextColor(dc, RGB(mix(GetRValue(background), GetRValue(colour), part),
                         mix(GetGValue(background), GetGValue(colour), part),
                         mix(GetBValue(background), GetBValue(colour), part)));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, m_font);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
}

LRESULT TextFader::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        if (wParam == kFrameTimer) {
            step();
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            InvalidateRect(hwnd(), nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd(), &ps);
        paint(dc);
        EndPaint(hwnd(), &ps);
        return 0;
    }
    default:
        break;
    }
    return Window::handleMessage(message, wParam, lParam);
}

} // namespace kelvane::win32
