#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace kelvane {

// The arithmetic of the skinned frame: where the caption bar and the client area lie in the
// window, how large the window is unrolled and rolled up, and where a dragged window snaps.
class FrameGeometry final {
public:
    FrameGeometry(int captionHeight, int borderWidth);

    // The frame around the client area: the border on every side, the caption bar on top.
    QMargins margins() const;
    // The window's size for a client area of `client`; rolled up, only the caption bar and
    // the border remain (the client area folds away, its width stays).
    QSize windowSize(QSize client, bool rolledUp) const;
    QRect captionRect(QSize window) const;
    QRect clientRect(QSize window) const;

    // Where a window dragged to `window` lands within `area` (the screen's work area): each
    // edge that comes within `distance` pixels of an edge of the area moves onto it. Left and
    // top win when both edges of an axis are that close (a window as large as the area).
    static QPoint snapped(const QRect& window, const QRect& area, int distance);

private:
    int m_caption;
    int m_border;
};

} // namespace kelvane
