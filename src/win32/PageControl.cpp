#include "PageControl.h"

#include "Panel.h"
#include "Ui.h"

#include <commctrl.h>

namespace kelvane::win32 {

namespace {

// The strip beside the tabs in the colour of the panel the control stands on (the control
// would fill it with the button colour).
LRESULT CALLBACK tabsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                          DWORD_PTR data) {
    if (message == WM_ERASEBKGND) {
        RECT area{};
        GetClientRect(window, &area);
        FillRect(reinterpret_cast<HDC>(wParam), &area,
                 reinterpret_cast<const Panel*>(data)->background());
        return 1;
    }
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(window, &tabsProc, id);
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

PageControl::PageControl(Panel& parent, const wchar_t* name, const RECT& bounds, int id)
    : m_id(id) {
    // Clipped by its siblings, so the pages on top of it are never painted over.
    m_tabs = parent.add(WC_TABCONTROLW, L"",
                        WS_TABSTOP | WS_CLIPSIBLINGS | TCS_BUTTONS | TCS_HOTTRACK | TCS_FOCUSNEVER,
                        bounds, id, name);
    parent.setHandCursor(m_tabs);
    SetWindowSubclass(m_tabs, &tabsProc, 1, reinterpret_cast<DWORD_PTR>(&parent));
    parent.onNotify(id, [this](NMHDR& header) { return notified(header); });
}

RECT PageControl::pageArea() const {
    RECT area{};
    GetWindowRect(m_tabs, &area);
    MapWindowPoints(nullptr, GetParent(m_tabs), reinterpret_cast<POINT*>(&area), 2);
    RECT display = area;
    OffsetRect(&display, -area.left, -area.top);
    // The tabs have to exist for the display area to leave room for them.
    SendMessageW(m_tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    OffsetRect(&display, area.left, area.top);
    return display;
}

void PageControl::addPage(Panel& page, const wchar_t* caption) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(caption);
    SendMessageW(m_tabs, TCM_INSERTITEMW, m_pages.size(), reinterpret_cast<LPARAM>(&item));
    m_pages.push_back(&page);
    // With a tab in it the tab control knows its display area; every page fills it.
    const RECT area = pageArea();
    for (Panel* each : m_pages)
        SetWindowPos(each->hwnd(), HWND_TOP, area.left, area.top, area.right - area.left,
                     area.bottom - area.top, SWP_NOACTIVATE);
    if (m_current < 0) {
        m_current = 0;
        SendMessageW(m_tabs, TCM_SETCURSEL, 0, 0);
        ShowWindow(page.hwnd(), SW_SHOW);
    } else {
        ShowWindow(page.hwnd(), SW_HIDE);
    }
}

int PageControl::indexOf(const Panel& page) const {
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] == &page)
            return static_cast<int>(i);
    return -1;
}

Panel* PageControl::currentPage() const {
    return m_current >= 0 ? m_pages[static_cast<std::size_t>(m_current)] : nullptr;
}

void PageControl::showPage(int index) {
    if (index < 0 || index >= count())
        return;
    if (SendMessageW(m_tabs, TCM_GETCURSEL, 0, 0) != index)
        SendMessageW(m_tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (index == m_current)
        return;
    HWND shown = m_pages[static_cast<std::size_t>(index)]->hwnd();
    if (Panel* old = currentPage())
        ShowWindow(old->hwnd(), SW_HIDE);
    SetWindowPos(shown, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    // The page and everything on it drawn afresh over what the last one left.
    RedrawWindow(shown, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    m_current = index;
    if (m_changed)
        m_changed(index);
}

LRESULT PageControl::notified(const NMHDR& header) {
    if (header.code == TCN_SELCHANGE)
        showPage(static_cast<int>(SendMessageW(m_tabs, TCM_GETCURSEL, 0, 0)));
    return 0;
}

} // namespace kelvane::win32
