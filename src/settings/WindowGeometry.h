#pragma once

namespace kelvane {

// A window rectangle in screen pixels.
struct WindowRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const WindowRect& a, const WindowRect& b) {
        return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
    }
};

// The main window's placement, as the settings keep it.
class WindowGeometry {
public:
    virtual ~WindowGeometry() = default;
    // The normal (restored) rectangle, also while the window is minimised or maximised
    // (GetWindowPlacement's rcNormalPosition).
    virtual WindowRect normalRect() const = 0;
    // Places the window at exactly these bounds.
    virtual void setBounds(const WindowRect& bounds) = 0;
    // Whether the platform tells and sets where the window is on the screen. A Wayland
    // compositor places its windows itself and tells no client where: the stored place is
    // then left as it is, and not applied.
    virtual bool knowsPlace() const { return true; }
};

} // namespace kelvane
