#include "EffectLabel.h"

#include "ColorNames.h"
#include "Ui.h"
#include "Win32Wide.h"

namespace kelvane::win32 {

namespace {

Rgb rgbOf(COLORREF colour) {
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

COLORREF colourOf(const Rgb& rgb) {
    return RGB(rgb.red, rgb.green, rgb.blue);
}

} // namespace

EffectLabel::EffectLabel(HWND parent, const wchar_t* name, const RECT& bounds, HFONT font)
    : m_font(font) {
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
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void EffectLabel::setColours(const LabelColours& colours, bool textShown) {
    m_colours = colours;
    m_textShown = textShown;
    InvalidateRect(hwnd(), nullptr, FALSE);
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
    std::vector<TextStroke> strokes = labelStrokes(m_colours);
    if (!m_textShown)
        strokes.pop_back(); // the text in place comes last
    for (const TextStroke& stroke : strokes) {
        RECT place = area;
        OffsetRect(&place, stroke.dx, stroke.dy);
        SetTextColor(dc, colourOf(stroke.colour));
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

EffectLabelGroup::EffectLabelGroup() {
    m_colours.dark = rgbOf(GetSysColor(COLOR_BTNSHADOW));
    m_colours.shadow = m_colours.dark;
    m_colours.light = rgbOf(GetSysColor(COLOR_BTNHIGHLIGHT));
    m_colours.font = rgbOf(GetSysColor(COLOR_WINDOWTEXT));
}

bool EffectLabelGroup::resolve(ColorValue value, Rgb& colour) {
    if (value == kClNone) {
        colour = {0, 0, 0};
        return false;
    }
    if (value == kClDefault) {
        colour = rgbOf(GetSysColor(COLOR_WINDOWTEXT));
        return true;
    }
    if ((value >> 24) == 0xFFu) {
        colour = rgbOf(GetSysColor(static_cast<int>(value & 0xFFu)));
        return true;
    }
    colour = {static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
              static_cast<int>((value >> 16) & 0xFFu)};
    return true;
}

void EffectLabelGroup::addLabel(EffectLabel& label) {
    m_labels.push_back(&label);
    label.setColours(m_colours, m_textShown);
}

void EffectLabelGroup::setEffect(EffectType effect) {
    m_colours.effect = effect;
    changed();
}

void EffectLabelGroup::setFontColor(ColorValue color) {
    m_textShown = resolve(color, m_colours.font);
    changed();
}

void EffectLabelGroup::setNearColor(ColorValue color) {
    resolve(color, m_colours.nearColour);
    changed();
}

void EffectLabelGroup::setFarColor(ColorValue color) {
    resolve(color, m_colours.farColour);
    changed();
}

void EffectLabelGroup::setDepth(int depth) {
    if (depth < 0)
        return;
    m_colours.depth = depth;
    changed();
}

void EffectLabelGroup::changed() {
    for (EffectLabel* label : m_labels)
        label->setColours(m_colours, m_textShown);
}

} // namespace kelvane::win32
