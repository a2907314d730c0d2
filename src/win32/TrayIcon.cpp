#include "TrayIcon.h"

#include "Pictures.h"
#include "Win32Wide.h"

#include <cwchar>
#include <shellapi.h>

namespace kelvane::win32 {

namespace {

constexpr UINT kIconId = 1;

// An icon of a menu picture (32 bits, premultiplied as menus take them; an icon wants the
// colours straight, which for these opaque-or-clear pictures is nearly the same).
HICON iconOfPicture(HBITMAP picture) {
    if (!picture)
        return nullptr;
    HBITMAP mask = CreateBitmap(Pictures::kSize, Pictures::kSize, 1, 1, nullptr);
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = picture;
    info.hbmMask = mask;
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    return icon;
}

} // namespace

TrayIcon::TrayIcon(HWND owner, UINT callbackMessage, const Pictures& pictures)
    : m_owner(owner)
    , m_callbackMessage(callbackMessage)
    , m_pictures(pictures) {}

TrayIcon::~TrayIcon() {
    setIconVisible(false);
    if (m_ownsIcon && m_icon)
        DestroyIcon(m_icon);
}

void TrayIcon::setIconIndex(int index) {
    if (m_ownsIcon && m_icon)
        DestroyIcon(m_icon);
    m_iconIndex = index;
    // Picture 12, the tray picture, has an icon of its own in every size a tray may ask for.
    m_ownsIcon = index != 12;
    m_icon = index == 12 ? m_pictures.trayIcon() : iconOfPicture(m_pictures.menuPicture(index));
    if (m_shown)
        update(NIM_MODIFY);
}

void TrayIcon::setHint(const std::string& hint) {
    if (hint == m_hint)
        return;
    m_hint = hint;
    if (m_shown)
        update(NIM_MODIFY);
}

void TrayIcon::setIconVisible(bool visible) {
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (visible) {
        update(NIM_ADD);
    } else if (m_shown) {
        update(NIM_DELETE);
        m_shown = false;
    }
}

void TrayIcon::taskbarCreated() {
    if (m_visible)
        update(NIM_ADD);
}

void TrayIcon::update(DWORD message) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = m_owner;
    data.uID = kIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = m_callbackMessage;
    data.hIcon = m_icon;
    const std::wstring tip = toWide(m_hint);
    wcsncpy(data.szTip, tip.c_str(), sizeof data.szTip / sizeof data.szTip[0] - 1);
    const bool done = Shell_NotifyIconW(message, &data) != 0;
    if (message == NIM_ADD)
        m_shown = done;
}

TrayIcon::Event TrayIcon::mouseMessage(LPARAM lParam) const {
    switch (LOWORD(lParam)) {
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU:
        return Event::OpenMenu;
    case WM_LBUTTONDBLCLK:
        return Event::DoubleClick;
    default:
        return Event::None;
    }
}

} // namespace kelvane::win32
