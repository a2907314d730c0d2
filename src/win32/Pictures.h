#pragma once

#include <array>
#include <windows.h>

namespace kelvane::win32 {

// The program's pictures from its resources: the 26 menu pictures of 16 x 16 pixels (the
// numbers of the image list: 12 the tray picture, 14 exit, ...), the splash picture, the
// emblem, the alarm clock and the Skin Changer's palette, and the icons. Premultiplied 32-bit
// pictures are drawn with drawPicture(); the menu pictures are separate bitmaps, as menus take
// them.
class Pictures final {
public:
    static constexpr int kCount = 26;
    static constexpr int kSize = 16;

    Pictures();
    ~Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    // Picture `index` for a menu item; null outside 0..25.
    HBITMAP menuPicture(int index) const;
    HBITMAP splash() const { return m_splash; }
    HBITMAP emblem() const { return m_emblem; }
    HBITMAP alarmClock() const { return m_alarm; }
    HBITMAP skinChangerPicture() const { return m_palette; }
    HICON programIcon() const { return m_icon; }
    HICON smallProgramIcon() const { return m_smallIcon; }
    HICON trayIcon() const { return m_trayIcon; }

    // Draws a premultiplied 32-bit bitmap (or a 24-bit one) at (x, y) in its own size.
    static void drawPicture(HDC dc, HBITMAP picture, int x, int y);

private:
    std::array<HBITMAP, kCount> m_menu{};
    HBITMAP m_splash = nullptr;
    HBITMAP m_emblem = nullptr;
    HBITMAP m_alarm = nullptr;
    HBITMAP m_palette = nullptr;
    HICON m_icon = nullptr;
    HICON m_smallIcon = nullptr;
    HICON m_trayIcon = nullptr;
};

} // namespace kelvane::win32
