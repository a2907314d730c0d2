#include "Pictures.h"

#include "Resources.h"
#include "Ui.h"

#include <cstring>

namespace kelvane::win32 {

namespace {

HBITMAP loadBitmap(int id) {
    return static_cast<HBITMAP>(
        LoadImageW(instance(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

HICON loadIcon(int id, int size) {
    return static_cast<HICON>(
        LoadImageW(instance(), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

// A top-down 32-bit DIB section of `width` x `height`, its bits in `bits`.
HBITMAP createDib(int width, int height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

} // namespace

Pictures::Pictures() {
    m_splash = loadBitmap(KELVANE_SPLASH);
    m_emblem = loadBitmap(KELVANE_EMBLEM);
    m_alarm = loadBitmap(KELVANE_ALARM);
    m_palette = loadBitmap(KELVANE_PALETTE);
    m_icon = loadIcon(KELVANE_ICON, GetSystemMetrics(SM_CXICON));
    m_smallIcon = loadIcon(KELVANE_ICON, GetSystemMetrics(SM_CXSMICON));
    m_trayIcon = loadIcon(KELVANE_TRAY_ICON, GetSystemMetrics(SM_CXSMICON));

    // Each menu picture is cut out of the strip into a bitmap of its own.
    HBITMAP strip = loadBitmap(KELVANE_PICTURES);
    DIBSECTION section{};
    if (strip && GetObjectW(strip, sizeof section, &section) == sizeof section &&
        section.dsBm.bmBitsPixel == 32 && section.dsBm.bmBits) {
        const auto* rows = static_cast<const unsigned char*>(section.dsBm.bmBits);
        const int stride = section.dsBm.bmWidthBytes;
        const bool bottomUp = section.dsBmih.biHeight > 0;
        for (int i = 0; i < kCount && (i + 1) * kSize <= section.dsBm.bmWidth; ++i) {
            void* bits = nullptr;
            m_menu[static_cast<std::size_t>(i)] = createDib(kSize, kSize, &bits);
            if (!bits)
                continue;
            for (int y = 0; y < kSize && y < section.dsBm.bmHeight; ++y) {
                const int sourceRow = bottomUp ? section.dsBm.bmHeight - 1 - y : y;
                std::memcpy(static_cast<unsigned char*>(bits) + y * kSize * 4,
                            rows + sourceRow * stride + i * kSize * 4, kSize * 4);
            }
        }
    }
    if (strip)
        DeleteObject(strip);
}

Pictures::~Pictures() {
    for (HBITMAP picture : m_menu)
        if (picture)
            DeleteObject(picture);
    for (HBITMAP picture : {m_splash, m_emblem, m_alarm, m_palette})
        if (picture)
            DeleteObject(picture);
    for (HICON icon : {m_icon, m_smallIcon, m_trayIcon})
        if (icon)
            DestroyIcon(icon);
}

HBITMAP Pictures::menuPicture(int index) const {
    return index >= 0 && index < kCount ? m_menu[static_cast<std::size_t>(index)] : nullptr;
}

void Pictures::drawPicture(HDC dc, HBITMAP picture, int x, int y) {
    BITMAP info{};
    if (!picture || !GetObjectW(picture, sizeof info, &info))
        return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, picture);
    if (info.bmBitsPixel == 32) {
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        AlphaBlend(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, info.bmWidth, info.bmHeight,
                   blend);
    } else {
        BitBlt(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    }
    SelectObject(source, old);
    DeleteDC(source);
}

} // namespace kelvane::win32
