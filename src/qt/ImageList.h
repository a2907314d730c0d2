#pragma once

#include <QIcon>
#include <QPixmap>
#include <QVector>

namespace kelvane {

// The main window's 26 pictures of 16 x 16 pixels, drawn by the program. The menus
// use them by number:
//    0 general settings      1 log off          2 alerts          3 stop timer
//    4 start timer           5 shutdown settings 6 main timer     7 settings
//    8 general settings      9 skin changer    10 system time    11 about / information
//   12 the tray picture: a clock with a power sign
//   14 shut down / exit     16 reboot          17 thanks         18 history
//   23 fonts
// The others (13, 15, 19-22, 24, 25) are spare pictures: a star, a disk, a folder, a
// speaker, a globe, a calendar, a plug and a question mark.
class ImageList final {
public:
    static constexpr int kCount = 26;
    static constexpr int kSize = 16;

    ImageList();

    int count() const { return m_pixmaps.size(); }
    // Picture `index`; a null pixmap outside 0..count()-1.
    QPixmap pixmap(int index) const;
    QIcon icon(int index) const;

    // Draws picture `index` into a 16 x 16 area at the painter's origin.
    static void paint(QPainter& painter, int index);

private:
    QVector<QPixmap> m_pixmaps;
};

} // namespace kelvane
