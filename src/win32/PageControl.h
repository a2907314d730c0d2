#pragma once

#include <functional>
#include <vector>
#include <windows.h>

namespace kelvane::win32 {

class Panel;

// A page control: a tab control whose tabs are drawn as buttons, over pages that are panels of
// the same parent, one of them shown at a time in the tab control's display area. The parent
// passes the tab control's WM_NOTIFY on (Panel::onNotify with id()).
class PageControl final {
public:
    PageControl(Panel& parent, const wchar_t* name, const RECT& bounds, int id);

    HWND hwnd() const { return m_tabs; }
    int id() const { return m_id; }
    // Where a page goes, in the parent's client area.
    RECT pageArea() const;
    // A page of the parent; it is placed in pageArea(), and shown when it is the first.
    void addPage(Panel& page, const wchar_t* caption);

    int count() const { return static_cast<int>(m_pages.size()); }
    Panel& page(int index) const { return *m_pages[static_cast<std::size_t>(index)]; }
    int indexOf(const Panel& page) const;
    int currentIndex() const { return m_current; }
    Panel* currentPage() const;

    // Makes `index` the active page (its tab selected, the page shown, the others hidden) and
    // tells the change handler when it was not the active one.
    void showPage(int index);
    void setChangeHandler(std::function<void(int index)> handler) {
        m_changed = std::move(handler);
    }

    // The parent's part: TCN_SELCHANGE from the tab control.
    LRESULT notified(const NMHDR& header);

private:
    HWND m_tabs;
    int m_id;
    std::vector<Panel*> m_pages;
    int m_current = -1;
    std::function<void(int)> m_changed;
};

} // namespace kelvane::win32
