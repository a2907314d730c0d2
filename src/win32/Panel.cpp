#include "Panel.h"

#include "Look.h"
#include "Ui.h"

#include <commctrl.h>

namespace kelvane::win32 {

namespace {

bool isEdit(HWND control) {
    wchar_t name[16] = {};
    GetClassNameW(control, name, 16);
    return lstrcmpiW(name, L"Edit") == 0;
}

// A group's caption: a change of its text redraws the group on the panel.
LRESULT CALLBACK captionProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                             DWORD_PTR /*data*/) {
    if (message == WM_SETTEXT) {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        RECT group{};
        GetWindowRect(window, &group);
        HWND panel = GetParent(window);
        MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&group), 2);
        RedrawWindow(panel, &group, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return result;
    }
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(window, &captionProc, id);
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

Panel::Panel(HWND parent, const wchar_t* name, const RECT& bounds, const Look& look,
             HBRUSH background, COLORREF colour)
    : m_look(look)
    , m_background(background)
    , m_colour(colour) {
    createWindow(L"KelvanePanel", WS_EX_CONTROLPARENT, L"",
                 WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, bounds, parent);
    setObjectName(hwnd(), name);
}

void Panel::setBackground(HBRUSH background, COLORREF colour) {
    m_background = background;
    m_colour = colour;
    InvalidateRect(hwnd(), nullptr, TRUE);
}

HWND Panel::addGroup(const wchar_t* caption, const RECT& bounds, int id, const wchar_t* name) {
    HWND text = add(L"STATIC", caption, SS_LEFTNOWORDWRAP, bounds, id, name);
    ShowWindow(text, SW_HIDE);
    SetWindowSubclass(text, &captionProc, 1, 0);
    m_groups.push_back({bounds, text});
    InvalidateRect(hwnd(), &bounds, TRUE);
    return text;
}

void Panel::paintGroups(HDC dc) {
    HGDIOBJ oldFont = SelectObject(dc, m_look.font());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    for (const Group& group : m_groups) {
        RECT frame = group.bounds;
        frame.top += metrics.tmHeight / 2;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        const int length = GetWindowTextLengthW(group.caption);
        if (length == 0)
            continue;
        std::wstring caption(static_cast<std::size_t>(length) + 1, L'\0');
        GetWindowTextW(group.caption, caption.data(), length + 1);
        caption.resize(static_cast<std::size_t>(length));
        SIZE size{};
        GetTextExtentPoint32W(dc, caption.c_str(), length, &size);
        RECT place = rectAt(group.bounds.left + 8, group.bounds.top, size.cx + 4, metrics.tmHeight);
        FillRect(dc, &place, m_background);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, m_look.text());
        place.left += 2;
        DrawTextW(dc, caption.c_str(), length, &place, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    }
    SelectObject(dc, oldFont);
}

HWND Panel::add(const wchar_t* windowClass, const wchar_t* text, DWORD style, const RECT& bounds,
                int id, const wchar_t* name, DWORD exStyle) {
    return createControl(hwnd(), {windowClass, text, style, bounds, id, name, exStyle},
                         m_look.font());
}

LRESULT Panel::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT: {
        // WM_PRINTCLIENT: a themed control drawing its parent's background behind itself.
        RECT area{};
        GetClientRect(hwnd(), &area);
        FillRect(reinterpret_cast<HDC>(wParam), &area, m_background);
        paintGroups(reinterpret_cast<HDC>(wParam));
        return message == WM_ERASEBKGND ? 1 : 0;
    }
    case WM_COMMAND: {
        const auto found = m_commands.find(LOWORD(wParam));
        if (found != m_commands.end() && lParam != 0) {
            // Copied: the handler may replace itself.
            const CommandHandler handler = found->second;
            handler(HIWORD(wParam));
            return 0;
        }
        break;
    }
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        const auto found = m_notifies.find(static_cast<int>(header->idFrom));
        if (found != m_notifies.end()) {
            const NotifyHandler handler = found->second;
            return handler(*header);
        }
        break;
    }
    case WM_VSCROLL:
    case WM_HSCROLL: {
        const auto found = m_scrolls.find(reinterpret_cast<HWND>(lParam));
        if (found != m_scrolls.end()) {
            const ScrollHandler handler = found->second;
            handler(LOWORD(wParam));
            return 0;
        }
        break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        auto* dc = reinterpret_cast<HDC>(wParam);
        auto* control = reinterpret_cast<HWND>(lParam);
        const auto colour = m_textColours.find(control);
        // A read-only edit asks as a static does; it keeps the colours of an edit.
        if (isEdit(control)) {
            SetTextColor(dc, colour != m_textColours.end() ? colour->second : m_look.baseText());
            SetBkColor(dc, m_look.base());
            return reinterpret_cast<LRESULT>(m_look.baseBrush());
        }
        SetTextColor(dc, colour != m_textColours.end() ? colour->second : m_look.text());
        SetBkColor(dc, m_colour);
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(m_background);
    }
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        const auto list = m_itemDraws.find(item.hwndItem);
        if (list != m_itemDraws.end()) {
            const ItemDrawHandler handler = list->second;
            handler(item);
            return TRUE;
        }
        const auto found = m_draws.find(item.hwndItem);
        if (found == m_draws.end())
            break;
        FillRect(item.hDC, &item.rcItem, m_background);
        const DrawHandler handler = found->second;
        handler(item.hDC);
        return TRUE;
    }
    case WM_SETCURSOR:
        if (m_handCursor.count(reinterpret_cast<HWND>(wParam)) != 0) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
        auto* dc = reinterpret_cast<HDC>(wParam);
        const auto colour = m_textColours.find(reinterpret_cast<HWND>(lParam));
        SetTextColor(dc, colour != m_textColours.end() ? colour->second : m_look.baseText());
        SetBkColor(dc, m_look.base());
        return reinterpret_cast<LRESULT>(m_look.baseBrush());
    }
    default:
        break;
    }
    return Window::handleMessage(message, wParam, lParam);
}

} // namespace kelvane::win32
