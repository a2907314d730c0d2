#pragma once

#include "SkinLook.h"

#include <array>
#include <utility>
#include <vector>
#include <windows.h>

namespace kelvane::win32 {

// The skin's look as the Windows program draws it, and the GDI objects made from it, shared
// by every window of the program: the frame with its metrics, colours and pictures; the
// colours of the windows, pages, edits and lists; the text faders' colour; the controls' and
// the caption's fonts. Colours a skin leaves unset are the desktop's (GetSysColor), as on
// Linux they are the desktop palette's; fonts it leaves unset are the program's own (MS Sans
// Serif 8 pt for the controls). The style sheet is Qt's alone; the menus and the message boxes
// are the system's, in the system's fonts.
//
// apply() replaces everything; the windows are told (MainWindow::lookChanged()) and take the
// new fonts in place of the old ones (takeNewFonts), which stay valid until the next apply().
class Look final {
public:
    // The built-in skin, built into the program.
    Look();
    ~Look();
    Look(const Look&) = delete;
    Look& operator=(const Look&) = delete;

    // The skin as read from its file; builtInSkin() is the base every skin file is read over.
    const SkinLook& skin() const { return m_skin; }
    const SkinLook& builtInSkin() const { return m_builtIn; }
    void apply(const SkinLook& skin);

    const SkinFrame& frame() const { return m_skin.frame; }
    COLORREF window() const { return m_window; }
    COLORREF page() const { return m_page; }
    COLORREF text() const { return m_text; }
    COLORREF base() const { return m_base; }
    COLORREF baseText() const { return m_baseText; }
    COLORREF faderText() const { return m_faderText; }

    // The alert window's panel: the program's own (a skin sets it in its style sheet only).
    static constexpr COLORREF kAlertPanel = RGB(255, 246, 213);
    static constexpr COLORREF kAlertPanelBorder = RGB(176, 138, 46);
    static constexpr COLORREF kAlertLine = RGB(122, 0, 0);
    static constexpr COLORREF kAlertHint = RGB(32, 32, 32);

    HFONT font() const { return m_font; }
    HFONT boldFont() const { return m_boldFont; }
    HFONT captionFont() const { return m_captionFont; }
    // The alert window's controls: the skin's alert font, else font().
    HFONT alertFont() const { return m_alertFont ? m_alertFont : m_font; }
    HBRUSH windowBrush() const { return m_windowBrush; }
    HBRUSH pageBrush() const { return m_pageBrush; }
    HBRUSH baseBrush() const { return m_baseBrush; }
    HBRUSH alertPanelBrush() const { return m_alertPanelBrush; }
    // A frame picture as a premultiplied 32-bit bitmap; null when the skin has none (or it
    // does not decode: then the built-in skin's serves).
    HBITMAP picture(SkinPicture which) const { return m_pictures[index(which)]; }

    // The fonts of the previous look and their successors, since the last apply().
    const std::vector<std::pair<HFONT, HFONT>>& fontChanges() const { return m_fontChanges; }

private:
    static std::size_t index(SkinPicture which) { return static_cast<std::size_t>(which); }
    void release(std::vector<HGDIOBJ>& objects);

    SkinLook m_builtIn;
    SkinLook m_skin;
    std::array<HBITMAP, kSkinPictureCount> m_builtInPictures{};
    std::array<HBITMAP, kSkinPictureCount> m_pictures{};
    COLORREF m_window = 0;
    COLORREF m_page = 0;
    COLORREF m_text = 0;
    COLORREF m_base = 0;
    COLORREF m_baseText = 0;
    COLORREF m_faderText = 0;
    HFONT m_font = nullptr;
    HFONT m_boldFont = nullptr;
    HFONT m_captionFont = nullptr;
    HFONT m_alertFont = nullptr;
    HBRUSH m_windowBrush = nullptr;
    HBRUSH m_pageBrush = nullptr;
    HBRUSH m_baseBrush = nullptr;
    HBRUSH m_alertPanelBrush = nullptr;
    // What the look in use made, and what the previous one made (kept for the windows that
    // still hold its fonts until they are told).
    std::vector<HGDIOBJ> m_current;
    std::vector<HGDIOBJ> m_previous;
    std::vector<std::pair<HFONT, HFONT>> m_fontChanges;
};

// The colour of a page in a window of colour `window`: lighter, as the Linux program's tab
// frames are (its style lightens the button colour by how dark it is, takes a quarter of its
// saturation away and lightens it by 4 % more).
COLORREF pageColourOf(COLORREF window);

// A skin font as GDI makes it; null for a font the skin leaves unset.
HFONT createSkinFont(const SkinFont& font);

// A PNG picture as a premultiplied 32-bit top-down bitmap, decoded by the Windows Imaging
// Component (COM must be initialised on the thread); null when it does not decode or is
// larger than `maxWidth` x `maxHeight`.
HBITMAP decodePng(const std::string& bytes, int maxWidth, int maxHeight);

// Every descendant of `top` that holds one of the previous look's fonts takes its successor.
void takeNewFonts(HWND top, const Look& look);

} // namespace kelvane::win32
