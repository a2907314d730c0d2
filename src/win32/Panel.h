#pragma once

#include "Window.h"

#include <functional>
#include <map>
#include <vector>

namespace kelvane::win32 {

class Look;

// A child window that holds controls: a page of a page control, a group's contents, the
// alert window's panel. The controls' notifications (WM_COMMAND, WM_NOTIFY, scroll bars) go
// to handlers registered by control id; static texts, check boxes and radio buttons show
// through to the panel's colour; an edit box may have a text colour of its own.
class Panel : public Window {
public:
    using CommandHandler = std::function<void(int notifyCode)>;
    using NotifyHandler = std::function<LRESULT(NMHDR& header)>;
    using ScrollHandler = std::function<void(int request)>;
    using DrawHandler = std::function<void(HDC dc)>;

    // `background`: the panel's brush; `colour` the same as a colour (for text backgrounds).
    Panel(HWND parent, const wchar_t* name, const RECT& bounds, const Look& look, HBRUSH background,
          COLORREF colour);

    void onCommand(int id, CommandHandler handler) { m_commands[id] = std::move(handler); }
    void onNotify(int id, NotifyHandler handler) { m_notifies[id] = std::move(handler); }
    void onScroll(HWND scrollBar, ScrollHandler handler) {
        m_scrolls[scrollBar] = std::move(handler);
    }
    // An owner-drawn static: the panel's colour, then `handler` draws.
    void onDrawItem(HWND control, DrawHandler handler) { m_draws[control] = std::move(handler); }
    // An owner-drawn list or combo box: `handler` draws each item (WM_DRAWITEM) whole.
    using ItemDrawHandler = std::function<void(const DRAWITEMSTRUCT& item)>;
    void onDrawListItem(HWND control, ItemDrawHandler handler) {
        m_itemDraws[control] = std::move(handler);
    }
    void setTextColour(HWND control, COLORREF colour) { m_textColours[control] = colour; }
    // The hand cursor over `control`.
    void setHandCursor(HWND control) { m_handCursor[control] = true; }
    void setBackground(HBRUSH background, COLORREF colour);
    HBRUSH background() const { return m_background; }

    // A group box, drawn by the panel in its own colour (the system's box fills its inside
    // with the button colour under Wine's theme): an etched frame with the caption in its top
    // line. The caption is the text of the returned window, which is never shown itself;
    // setting it redraws the group.
    HWND addGroup(const wchar_t* caption, const RECT& bounds, int id = 0,
                  const wchar_t* name = nullptr);
    // A control on this panel in the look's font.
    HWND add(const wchar_t* windowClass, const wchar_t* text, DWORD style, const RECT& bounds,
             int id, const wchar_t* name, DWORD exStyle = 0);

    const Look& look() const { return m_look; }

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Group {
        RECT bounds;
        HWND caption;
    };
    void paintGroups(HDC dc);

    const Look& m_look;
    std::vector<Group> m_groups;
    HBRUSH m_background;
    COLORREF m_colour;
    std::map<int, CommandHandler> m_commands;
    std::map<int, NotifyHandler> m_notifies;
    std::map<HWND, ScrollHandler> m_scrolls;
    std::map<HWND, DrawHandler> m_draws;
    std::map<HWND, ItemDrawHandler> m_itemDraws;
    std::map<HWND, COLORREF> m_textColours;
    std::map<HWND, bool> m_handCursor;
};

} // namespace kelvane::win32
