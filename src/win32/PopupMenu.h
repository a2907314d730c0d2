#pragma once

#include <memory>
#include <vector>
#include <windows.h>

namespace kelvane::win32 {

class Pictures;

// A popup menu with pictures from the program's image list. Choosing an item sends its
// WM_COMMAND to the window the menu was opened for. The pictures are drawn by that window
// (HBMMENU_CALLBACK: it passes WM_MEASUREITEM and WM_DRAWITEM of menus to the functions below),
// blended over whatever the menu's background is; a menu asked to blend a 32-bit picture
// itself shows it on black under Wine.
class PopupMenu final {
public:
    explicit PopupMenu(const Pictures& pictures);
    ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    HMENU handle() const { return m_menu; }

    // `picture` -1 for none; `newColumn` starts a new column with a bar.
    void addItem(int id, const wchar_t* caption, int picture = -1, bool newColumn = false);
    void addSeparator();
    PopupMenu& addSubmenu(const wchar_t* caption, int picture = -1);
    void setChecked(int id, bool checked);

    // Opens at `at` (screen coordinates) and returns when it has closed.
    void popUp(HWND owner, POINT at, UINT alignment = TPM_LEFTALIGN | TPM_TOPALIGN) const;

    // The owner window's part: true when the message was a menu picture's.
    static bool measurePicture(MEASUREITEMSTRUCT& item);
    static bool drawPicture(const DRAWITEMSTRUCT& item, const Pictures& pictures);

private:
    void setPicture(UINT position, int picture);

    const Pictures& m_pictures;
    HMENU m_menu;
    std::vector<std::unique_ptr<PopupMenu>> m_submenus;
};

} // namespace kelvane::win32
