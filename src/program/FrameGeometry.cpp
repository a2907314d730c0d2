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

FrameGeometry::FrameGeometry(const Metrics& metrics)
    : m_metrics(metrics) {}

FrameBox FrameGeometry::windowSize(int clientWidth, int clientHeight, bool rolledUp) const {
    return {0, 0, clientWidth + marginLeft() + marginRight(),
            (rolledUp ? 0 : clientHeight) + marginTop() + marginBottom()};
}

FrameBox FrameGeometry::captionRect(int windowWidth) const {
    const int border = m_metrics.borderWidth;
    return {border, border, windowWidth - 2 * border, m_metrics.captionHeight};
}

FrameBox FrameGeometry::clientRect(int windowWidth, int windowHeight) const {
    return {marginLeft(), marginTop(), windowWidth - marginLeft() - marginRight(),
            windowHeight - marginTop() - marginBottom()};
}

FrameBox FrameGeometry::buttonRect(CaptionButtonKind button, int captionWidth) const {
    const int width = m_metrics.buttonWidth;
    const int height = m_metrics.buttonHeight;
    const int gap = m_metrics.buttonSpacing;
    const int top = (m_metrics.captionHeight - height) / 2;
    const int minimize = captionWidth - gap - 1 - width;
    switch (button) {
    case CaptionButtonKind::SystemMenu:
        return {gap + 1, top, width, height};
    case CaptionButtonKind::Minimize:
        return {minimize, top, width, height};
    case CaptionButtonKind::RollUp:
        break;
    }
    return {minimize - gap - width, top, width, height};
}

FrameBox FrameGeometry::snapped(const FrameBox& window, const FrameBox& area, int distance) {
    return {snapAxis(window.left, window.width, area.left, area.right(), distance),
            snapAxis(window.top, window.height, area.top, area.bottom(), distance), window.width,
            window.height};
}

} // namespace kelvane
