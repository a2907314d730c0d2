#include "PopupMenu.h"

#include "Pictures.h"

namespace kelvane::win32 {

PopupMenu::PopupMenu(const Pictures& pictures)
    : m_pictures(pictures)
    , m_menu(CreatePopupMenu()) {}

PopupMenu::~PopupMenu() {
    // DestroyMenu takes the submenus with it; their objects then have nothing to destroy.
    for (auto& submenu : m_submenus)
        submenu->m_menu = nullptr;
    if (m_menu)
        DestroyMenu(m_menu);
}

namespace {

// Marks an item's data as a picture number (an item has no other data here).
constexpr ULONG_PTR kPictureTag = 0x4B500000;

} // namespace

void PopupMenu::setPicture(UINT position, int picture) {
    if (!m_pictures.menuPicture(picture))
        return;
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_BITMAP | MIIM_DATA;
    info.hbmpItem = HBMMENU_CALLBACK;
    info.dwItemData = kPictureTag | static_cast<ULONG_PTR>(picture);
    SetMenuItemInfoW(m_menu, position, TRUE, &info);
}

bool PopupMenu::measurePicture(MEASUREITEMSTRUCT& item) {
    if (item.CtlType != ODT_MENU || (item.itemData & 0xFFFF0000u) != kPictureTag)
        return false;
    item.itemWidth = Pictures::kSize;
    item.itemHeight = Pictures::kSize;
    return true;
}

bool PopupMenu::drawPicture(const DRAWITEMSTRUCT& item, const Pictures& pictures) {
    if (item.CtlType != ODT_MENU || (item.itemData & 0xFFFF0000u) != kPictureTag)
        return false;
    const int picture = static_cast<int>(item.itemData & 0xFFFFu);
    const int top = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - Pictures::kSize) / 2;
    Pictures::drawPicture(item.hDC, pictures.menuPicture(picture), item.rcItem.left, top);
    return true;
}

void PopupMenu::addItem(int id, const wchar_t* caption, int picture, bool newColumn) {
    AppendMenuW(m_menu, MF_STRING | (newColumn ? MF_MENUBARBREAK : 0), static_cast<UINT_PTR>(id),
                caption);
    setPicture(static_cast<UINT>(GetMenuItemCount(m_menu) - 1), picture);
}

void PopupMenu::addSeparator() {
    AppendMenuW(m_menu, MF_SEPARATOR, 0, nullptr);
}

PopupMenu& PopupMenu::addSubmenu(const wchar_t* caption, int picture) {
    m_submenus.push_back(std::make_unique<PopupMenu>(m_pictures));
    PopupMenu& submenu = *m_submenus.back();
    AppendMenuW(m_menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu.m_menu), caption);
    setPicture(static_cast<UINT>(GetMenuItemCount(m_menu) - 1), picture);
    return submenu;
}

void PopupMenu::setChecked(int id, bool checked) {
    CheckMenuItem(m_menu, static_cast<UINT>(id),
                  MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void PopupMenu::popUp(HWND owner, POINT at, UINT alignment) const {
    // A menu of a window that is not in front would not close on a click elsewhere.
    SetForegroundWindow(owner);
    TrackPopupMenuEx(m_menu, alignment | TPM_RIGHTBUTTON, at.x, at.y, owner, nullptr);
    PostMessageW(owner, WM_NULL, 0, 0);
}

} // namespace kelvane::win32
