#pragma once

#include "Pages.h"

#include <string>

namespace kelvane {

class EffectLabelGroup;
class ShellWindowState;
class WindowGeometry;

// The main window as the program core works with it; each front end's main window implements
// it (and the countdown's SchedulerView).
class MainWindowView {
public:
    virtual ~MainWindowView() = default;

    // Its placement, as the settings keep it.
    virtual WindowGeometry& geometry() = 0;
    // The large effect labels, as the settings load sets their look.
    virtual EffectLabelGroup& effectLabels() = 0;
    // Hiding, minimising, restoring and closing.
    virtual ShellWindowState& windowState() = 0;

    // The first step of the window's creation: the tray icon shows its picture.
    virtual void showTrayIcon() = 0;
    // The start-up's last step: the window shows, in front.
    virtual void showAtStart() = 0;
    // Brings `page` to the front, and going outwards the pages that hold it; a hidden window
    // stays hidden.
    virtual void showPage(Page page) = 0;
    // A later start's plain Show: the window out of the tray or the taskbar, in front; nothing
    // once the window closes. `activationToken`: the desktop's permission to come forward
    // that the later start was given (Wayland's xdg-activation), empty for none.
    virtual void bringForward(const std::string& activationToken) = 0;
    // Closes the window, which ends the program (the close steps run first).
    virtual void closeWindow() = 0;
};

} // namespace kelvane
