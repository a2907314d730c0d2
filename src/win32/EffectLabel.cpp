#include "EffectLabel.h"

#include "ColorNames.h"
#include "Ui.h"
#include "Win32Wide.h"

namespace kelvane::win32 {

namespace {

constexpr ColorValue clBtnShadow = systemColor(COLOR_BTNSHADOW);
constexpr ColorValue clBtnHighlight = systemColor(COLOR_BTNHIGHLIGHT);
constexpr ColorValue clWindowText = systemColor(COLOR_WINDOWTEXT);

} // namespace

EffectLabel::EffectLabel(HWND parent, const wchar_t* name, const RECT& bounds, HFONT font)
    : m_font(font)
    , m_fontColor(clWindowText)
    , m_darkColor(clBtnShadow) {
    createWindow(L"KelvaneEffectLabel", 0, L"", WS_CHILD | WS_VISIBLE, bounds, parent);
    setObjectName(hwnd(), name);
}

void EffectLabel::setText(const std::string& text) {
    if (textOf(hwnd()) == text)
        return;
    win32::setText(hwnd(), text);
    InvalidateRect(hwnd(), nullptr, FALSE);
}

std::string EffectLabel::text() const {
    return textOf(hwnd());
}

void EffectLabel::setBackground(COLORREF colour) {
    m_background = colour;
    changed();
}

void EffectLabel::setEffect(EffectType effect) {
    m_effect = effect;
    changed();
}

void EffectLabel::setFontColor(ColorValue color) {
    m_fontColor = color;
    changed();
}

void EffectLabel::setNearColor(ColorValue color) {
    m_nearColor = color;
    changed();
}

void EffectLabel::setFarColor(ColorValue color) {
    m_farColor = color;
    changed();
}

void EffectLabel::setDepth(int depth) {
    if (depth < 0)
        return;
    m_depth = depth;
    changed();
}

void EffectLabel::setDarkColor(ColorValue color) {
    m_darkColor = color;
    changed();
}

void EffectLabel::changed() {
    InvalidateRect(hwnd(), nullptr, FALSE);
}

ColorValue EffectLabel::resolve(ColorValue value) {
    if (value == kClNone)
        return kClNone;
    if (value == kClDefault)
        return GetSysColor(COLOR_WINDOWTEXT);
    if ((value >> 24) == 0xFFu)
        return GetSysColor(static_cast<int>(value & 0xFFu));
    return value & 0xFFFFFFu;
}

LabelColours EffectLabel::colours() const {
    // System colours are the desktop's as it paints: a change of them shows at the next paint.
    return {m_effect,
            m_depth,
            resolve(m_nearColor),
            resolve(m_farColor),
            resolve(m_fontColor),
            resolve(m_darkColor),
            resolve(clBtnShadow),
            resolve(clBtnHighlight)};
}

void EffectLabel::paint(HDC target) {
    RECT area{};
    GetClientRect(hwnd(), &area);
    // Drawn off screen and copied at once: the strokes never flicker.
    HDC dc = CreateCompatibleDC(target);
    HBITMAP buffer = CreateCompatibleBitmap(target, area.right, area.bottom);
    HGDIOBJ oldBitmap = SelectObject(dc, buffer);
    HBRUSH background = CreateSolidBrush(m_background);
    FillRect(dc, &area, background);
    DeleteObject(background);
    HGDIOBJ oldFont = SelectObject(dc, m_font);
    SetBkMode(dc, TRANSPARENT);
    const std::wstring text = toWide(textOf(hwnd()));
    for (const TextStroke& stroke : labelStrokes(colours())) {
        if (stroke.colour == kClNone)
            continue;
        RECT place = area;
        OffsetRect(&place, stroke.dx, stroke.dy);
        SetTextColor(dc, stroke.colour);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    BitBlt(target, 0, 0, area.right, area.bottom, dc, 0, 0, SRCCOPY);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(buffer);
    DeleteDC(dc);
}

LRESULT EffectLabel::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd(), &ps);
        paint(dc);
        EndPaint(hwnd(), &ps);
        return 0;
    }
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    default:
        return Window::handleMessage(message, wParam, lParam);
    }
}

} // namespace kelvane::win32
