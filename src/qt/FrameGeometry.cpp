#include "FrameGeometry.h"

#include <cstdlib>

namespace kelvane {

namespace {

// One axis: the window spans [start, start + length), the area [areaStart, areaEnd).
int snapAxis(int start, int length, int areaStart, int areaEnd, int distance) {
    if (std::abs(start - areaStart) <= distance)
        return areaStart;
    if (std::abs(start + length - areaEnd) <= distance)
        return areaEnd - length;
    return start;
}

} // namespace

FrameGeometry::FrameGeometry(int captionHeight, int borderWidth)
    : m_caption(captionHeight)
    , m_border(borderWidth) {}

QMargins FrameGeometry::margins() const {
    return QMargins(m_border, m_border + m_caption, m_border, m_border);
}

QSize FrameGeometry::windowSize(QSize client, bool rolledUp) const {
    const QMargins m = margins();
    const int clientHeight = rolledUp ? 0 : client.height();
    return QSize(client.width() + m.left() + m.right(), clientHeight + m.top() + m.bottom());
}

QRect FrameGeometry::captionRect(QSize window) const {
    return QRect(m_border, m_border, window.width() - 2 * m_border, m_caption);
}

QRect FrameGeometry::clientRect(QSize window) const {
    return QRect(QPoint(0, 0), window).marginsRemoved(margins());
}

QPoint FrameGeometry::snapped(const QRect& window, const QRect& area, int distance) {
    return QPoint(
        snapAxis(window.x(), window.width(), area.x(), area.x() + area.width(), distance),
        snapAxis(window.y(), window.height(), area.y(), area.y() + area.height(), distance));
}

} // namespace kelvane
