#pragma once

#include "PopupMenu.h"
#include "TextFader.h"

#include <memory>

namespace kelvane::win32 {

class Panel;
class Pictures;

// The page "About" (`about`): the emblem `Image7`, the menu button "Show" with its menu
// ("Thanks To", "History"), the read-only memos `history` and `thanks` in one place, the one
// scroll bar `bsSkinScrollBar1` of the memo in front, and the text fader at the bottom.
// At first both memos are there and the thanks, made after the history, lie on top and
// have the scroll bar. Attaching the bar to a memo sets its range and position to 0, then
// it scrolls that memo from the top.
class AboutPage final {
public:
    AboutPage(Panel& page, const Pictures& pictures);
    ~AboutPage();
    AboutPage(const AboutPage&) = delete;
    AboutPage& operator=(const AboutPage&) = delete;

    HWND historyMemo() const { return m_history; }
    HWND thanksMemo() const { return m_thanks; }
    HWND scrollBar() const { return m_scrollBar; }
    HWND scrolledMemo() const { return m_scrolled; }
    TextFader& fader() { return *m_fader; }
    PopupMenu& aboutMenu() { return m_menu; }

    void showThanks();
    void showHistory();
    // The menu's commands reach the main window; it passes them here.
    bool command(int id);

private:
    void attachScrollBar(HWND memo);
    void scroll(int request);
    void paintEmblem(HDC dc);

    Panel& m_page;
    const Pictures& m_pictures;
    HFONT m_memoFont;
    HWND m_emblem;
    HWND m_show;
    HWND m_history;
    HWND m_thanks;
    HWND m_scrollBar;
    HWND m_scrolled = nullptr;
    std::unique_ptr<TextFader> m_fader;
    PopupMenu m_menu;
};

} // namespace kelvane::win32
