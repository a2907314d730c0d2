#pragma once

#include "PowerPort.h"

#include <array>

namespace kelvane {

// What an item of the main window's menus does (WindowCommands carries it out).
enum class MenuCommand {
    None, // a submenu
    StartTimer,
    StopTimer,
    Restore,
    SendToTray,
    ShowMainTimer,
    ShowShutDownSettings,
    ShowSkinChanger,
    ShowAlerts,
    ShowGeneralSettings,
    ShowFontsSettings,
    ShowSystemTime,
    ShowAbout,
    ShowUptime,
    Exit,
};

// One item of a menu; a submenu's items follow it one level deeper.
struct MenuItem {
    int depth;           // 0: the menu's own; 1: in a submenu of it; 2: in a submenu of that
    const char* name;    // the item's object name
    const char* caption; // its caption
    int picture;         // its picture in the program's image list; -1: none
    MenuCommand command; // None for a submenu
    const char* shortcut = nullptr; // "Alt+X", also while the menu is closed
};

// The tray menu `PopupMenu1` with its submenus, in their order.
const std::array<MenuItem, 17>& trayMenuItems();

// The items of the "Quick Action" menu: at once, without the countdown.
struct QuickActionItem {
    const char* name;
    const char* caption;
    int picture;
    PowerAction action; // Scheduler::quickAction
};
const std::array<QuickActionItem, 3>& quickActionItems();

// The About page's menu `AboutMenu`: "Thanks To" and "History".
struct PlainMenuItem {
    const char* name;
    const char* caption;
    int picture = -1;
};
const std::array<PlainMenuItem, 2>& aboutMenuItems();

// The skinned frame's system menu: "Minimize", "RollUp" (checked while rolled up), then after
// a separator "Close".
const std::array<PlainMenuItem, 3>& systemMenuItems();

} // namespace kelvane
