#pragma once

namespace kelvane {

// A rectangle in pixels: left and top, width and height.
struct FrameBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; } // one past the last column
    int bottom() const { return top + height; }
    friend bool operator==(const FrameBox& a, const FrameBox& b) {
        return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
    }
};

// The skinned frame's buttons on the caption bar: the system menu's on the left, roll-up and
// minimise on the right.
enum class CaptionButtonKind { SystemMenu, RollUp, Minimize };

// The arithmetic of the main window's skinned frame, for both front ends: where the caption bar
// and the client area lie in the window, how large the window is unrolled and rolled up, where
// the caption buttons lie in the bar, and where a dragged window snaps.
class FrameGeometry final {
public:
    // A skin's metrics, in pixels.
    struct Metrics {
        int captionHeight = 22; // the caption bar, inside the top border
        int borderWidth = 3;    // left, right and bottom border; also above the caption
        int buttonWidth = 18;
        int buttonHeight = 16;
        int buttonSpacing = 2;
    };

    explicit FrameGeometry(const Metrics& metrics);

    // The frame around the client area: the border on every side, the caption bar on top.
    int marginLeft() const { return m_metrics.borderWidth; }
    int marginTop() const { return m_metrics.borderWidth + m_metrics.captionHeight; }
    int marginRight() const { return m_metrics.borderWidth; }
    int marginBottom() const { return m_metrics.borderWidth; }

    // The window's size for a client area of `clientWidth` x `clientHeight`; rolled up, only
    // the caption bar and the border remain (the client area folds away, its width stays).
    FrameBox windowSize(int clientWidth, int clientHeight, bool rolledUp) const;
    // In a window of `windowWidth` x `windowHeight`.
    FrameBox captionRect(int windowWidth) const;
    FrameBox clientRect(int windowWidth, int windowHeight) const;
    // A caption button, in the coordinates of a caption bar `captionWidth` wide.
    FrameBox buttonRect(CaptionButtonKind button, int captionWidth) const;

    // Where a window dragged to `window` lands within `area` (the screen's work area): each
    // edge that comes within `distance` pixels of an edge of the area moves onto it. Left and
    // top win when both edges of an axis are that close (a window as large as the area). Its
    // size stays.
    static FrameBox snapped(const FrameBox& window, const FrameBox& area, int distance);

private:
    Metrics m_metrics;
};

} // namespace kelvane
