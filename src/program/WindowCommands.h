#pragma once

#include "Menus.h"
#include "Pages.h"

namespace kelvane {

class MainWindowView;
class MessageBoxPort;
class Scheduler;
class TickCountPort;

// What the items of the tray menu do, for both front ends: the countdown's start and stop,
// hiding and restoring the window, bringing a page to the front (with the window, but for "K.L.V
// Skin Changer"), the uptime, and "Exit".
class WindowCommands final {
public:
    WindowCommands(Scheduler& scheduler, MessageBoxPort& messages, TickCountPort& tickCount,
                   MainWindowView& window);
    WindowCommands(const WindowCommands&) = delete;
    WindowCommands& operator=(const WindowCommands&) = delete;

    void run(MenuCommand command);

private:
    void showPageAndWindow(Page page);

    Scheduler& m_scheduler;
    MessageBoxPort& m_messages;
    TickCountPort& m_tickCount;
    MainWindowView& m_window;
};

} // namespace kelvane
