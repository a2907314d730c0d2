#pragma once

#include "LabelEffectSink.h"
#include "LabelStrokes.h"
#include "Window.h"

#include <string>
#include <vector>

namespace kelvane::win32 {

// A large caption drawn with GDI: the strokes of labelStrokes() (shadow or extrusion, the
// recessed text, the text), centred, over the background colour it is given. Its window text
// is its caption, so WM_GETTEXT and assistive tools read what it shows.
class EffectLabel final : public Window {
public:
    EffectLabel(HWND parent, const wchar_t* name, const RECT& bounds, HFONT font);

    void setText(const std::string& text);
    std::string text() const;
    void setBackground(COLORREF colour);
    // The look; repaints. Without `textShown` the text itself is left out (a font colour
    // of clNone), its shadow or extrusion and recess stay.
    void setColours(const LabelColours& colours, bool textShown = true);
    const LabelColours& colours() const { return m_colours; }
    bool textShown() const { return m_textShown; }

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void paint(HDC dc);

    HFONT m_font;
    COLORREF m_background = RGB(255, 255, 255);
    LabelColours m_colours;
    bool m_textShown = true;
};

// The large labels that share one look, as the settings load sets it: each call sets one
// property on all of them and redraws them. Colour values are resolved as the Windows
// program shows them: red + 256 green + 65536 blue, a system colour by its number
// (GetSysColor), clDefault the window text colour, clNone transparent: as a font colour the
// text is not drawn, as a near or far colour the extrusion mixes from black (the Linux
// program's arithmetic with its transparent black). The recess takes the system's button
// shadow (dark and shadow) and button highlight (light).
class EffectLabelGroup final : public LabelEffectSink {
public:
    EffectLabelGroup();

    void addLabel(EffectLabel& label);

    void setEffect(EffectType effect) override;
    void setFontColor(ColorValue color) override;
    void setNearColor(ColorValue color) override;
    void setFarColor(ColorValue color) override;
    void setDepth(int depth) override;

    const LabelColours& colours() const { return m_colours; }

    // The colour a value stands for; false for clNone (the colour is then black).
    static bool resolve(ColorValue value, Rgb& colour);

private:
    void changed();

    LabelColours m_colours;
    bool m_textShown = true;
    std::vector<EffectLabel*> m_labels;
};

} // namespace kelvane::win32
