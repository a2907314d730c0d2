#pragma once

#include "LabelEffectSink.h"
#include "LabelStrokes.h"
#include "Window.h"

#include <string>

namespace kelvane::win32 {

// A large caption drawn with GDI: the strokes of labelStrokes() (shadow or extrusion, the
// recessed text, the text), centred, over the background colour it is given. Its window text
// is its caption, so WM_GETTEXT and assistive tools read what it shows.
//
// Its look is its own, set value by value as on Linux. Colour values are resolved when it
// paints, as the Windows program shows them: red + 256 green + 65536 blue, a system colour by
// its number (GetSysColor), clDefault the window text colour, clNone no colour (a stroke in
// it is not drawn; as a near or far colour the extrusion mixes from black). The shadow is
// the system's button shadow, the lower recess its button highlight.
class EffectLabel final : public Window, public LabelEffectSink {
public:
    EffectLabel(HWND parent, const wchar_t* name, const RECT& bounds, HFONT font);

    void setText(const std::string& text);
    std::string text() const;
    void setBackground(COLORREF colour);

    // LabelEffectSink: each repaints.
    void setEffect(EffectType effect) override;
    void setFontColor(ColorValue color) override;
    void setNearColor(ColorValue color) override;
    void setFarColor(ColorValue color) override;
    // A negative depth is passed over.
    void setDepth(int depth) override;
    // The recess above and left of the text; clBtnShadow unless told.
    void setDarkColor(ColorValue color);

    // What it draws now, every colour resolved.
    LabelColours colours() const;

    // The RGB value `value` stands for (top byte 0), kClNone for clNone.
    static ColorValue resolve(ColorValue value);

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void paint(HDC dc);
    void changed();

    HFONT m_font;
    COLORREF m_background = RGB(255, 255, 255);
    EffectType m_effect = EffectType::Shadow;
    int m_depth = 2;
    ColorValue m_fontColor;
    ColorValue m_nearColor = 0;
    ColorValue m_farColor = 0;
    ColorValue m_darkColor;
};

} // namespace kelvane::win32
