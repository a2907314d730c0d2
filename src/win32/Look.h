#pragma once

#include <string>
#include <windows.h>

namespace kelvane::win32 {

// What a skin sets for the Windows program: colours, fonts and the frame's pictures. The
// built-in values are those of the built-in look of the Linux program. (A skin's Qt style
// sheet has no meaning here and is not read.)
struct SkinLook {
    // The main window and its pages.
    COLORREF window = RGB(166, 202, 240); // clSkyBlue
    COLORREF page = RGB(191, 220, 249);
    COLORREF text = RGB(0, 0, 0);

    // The skinned frame: caption gradient (active, inactive), caption text, border.
    COLORREF captionTop = RGB(58, 110, 165);
    COLORREF captionBottom = RGB(30, 66, 120);
    COLORREF captionTopInactive = RGB(150, 166, 186);
    COLORREF captionBottomInactive = RGB(118, 134, 156);
    COLORREF captionText = RGB(255, 255, 255);
    COLORREF captionTextInactive = RGB(228, 232, 238);
    COLORREF borderFace = RGB(40, 80, 136);
    COLORREF borderLight = RGB(104, 150, 204);
    COLORREF borderDark = RGB(16, 36, 70);
    COLORREF buttonFace = RGB(84, 128, 180);
    COLORREF buttonHover = RGB(124, 162, 206);
    COLORREF buttonPressed = RGB(24, 52, 96);
    COLORREF buttonGlyph = RGB(255, 255, 255);
    // Pictures stretched over the caption bar and tiled over the border, in place of the
    // colours; empty: none. Full names of 24- or 32-bit .bmp files.
    std::wstring captionPicture;
    std::wstring borderPicture;

    // The alert window's panel.
    COLORREF alertPanel = RGB(255, 246, 213);
    COLORREF alertPanelBorder = RGB(176, 138, 46);
    COLORREF alertLine = RGB(122, 0, 0);
    COLORREF alertHint = RGB(32, 32, 32);

    // Fonts: the controls' (MS Sans Serif 8 pt), the caption's.
    std::wstring fontFace = L"MS Sans Serif";
    int fontPoints = 8;
    std::wstring captionFontFace = L"Tahoma";
    int captionFontPixels = 12;

    // Frame metrics, in pixels.
    int captionHeight = 22;
    int borderWidth = 3;
};

// The look in use and the GDI objects made from it, shared by every window of the program.
// apply() replaces them; the windows repaint when told (MainWindow::lookChanged()).
class Look final {
public:
    Look();
    ~Look();
    Look(const Look&) = delete;
    Look& operator=(const Look&) = delete;

    const SkinLook& skin() const { return m_skin; }
    void apply(const SkinLook& skin);

    HFONT font() const { return m_font; }
    HFONT boldFont() const { return m_boldFont; }
    HFONT captionFont() const { return m_captionFont; }
    HBRUSH windowBrush() const { return m_windowBrush; }
    HBRUSH pageBrush() const { return m_pageBrush; }
    HBRUSH alertPanelBrush() const { return m_alertPanelBrush; }
    // Null when the skin has none.
    HBITMAP captionPicture() const { return m_captionPicture; }
    HBITMAP borderPicture() const { return m_borderPicture; }

private:
    void release();

    SkinLook m_skin;
    HFONT m_font = nullptr;
    HFONT m_boldFont = nullptr;
    HFONT m_captionFont = nullptr;
    HBRUSH m_windowBrush = nullptr;
    HBRUSH m_pageBrush = nullptr;
    HBRUSH m_alertPanelBrush = nullptr;
    HBITMAP m_captionPicture = nullptr;
    HBITMAP m_borderPicture = nullptr;
};

} // namespace kelvane::win32
