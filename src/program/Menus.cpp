#include "Menus.h"

namespace kelvane {

const std::array<MenuItem, 17>& trayMenuItems() {
    using C = MenuCommand;
    static const std::array<MenuItem, 17> items{{
        {0, "StartTimer1", "Start Timer", 4, C::StartTimer},
        {0, "StopTimer1", "Stop Timer", 3, C::StopTimer},
        {0, "Maximize1", "Restore", -1, C::Restore},
        {0, "Minimize1", "Send to tray", -1, C::SendToTray},
        {0, "Show2", "Show", -1, C::None},
        {1, "MainTimer1", "Main Timer", 6, C::ShowMainTimer},
        {1, "ShutDownSettings1", "ShutDown Settings", 5, C::None},
        {2, "ShutDownSettings2", "General Settings", 0, C::ShowShutDownSettings},
        {2, "KLVSkinChanger1", "K.L.V Skin Changer", 9, C::ShowSkinChanger},
        {1, "Alerts1", "Alerts", 2, C::ShowAlerts},
        {1, "Settings1", "Settings", 7, C::None},
        {2, "GeneralSettings1", "General Settings", 8, C::ShowGeneralSettings},
        {2, "FontsSettings1", "Fonts Settings", 23, C::ShowFontsSettings},
        {2, "SystemTime1", "System Time", 10, C::ShowSystemTime},
        {1, "About1", "About", 11, C::ShowAbout},
        {0, "ShowSystemInformation1", "General Information", 11, C::ShowUptime},
        {0, "Exit1", "Exit", 14, C::Exit, "Alt+X"},
    }};
    return items;
}

const std::array<QuickActionItem, 3>& quickActionItems() {
    static const std::array<QuickActionItem, 3> items{{
        {"ShutDown1", "ShutDown", 14, PowerAction::ShutDown},
        {"Reboot1", "Reboot", 16, PowerAction::Reboot},
        {"LogOff1", "Log Off", 1, PowerAction::LogOff},
    }};
    return items;
}

const std::array<PlainMenuItem, 2>& aboutMenuItems() {
    static const std::array<PlainMenuItem, 2> items{{
        {"hanksTo1", "Thanks To", 17},
        {"History1", "History", 18},
    }};
    return items;
}

const std::array<PlainMenuItem, 3>& systemMenuItems() {
    static const std::array<PlainMenuItem, 3> items{{
        {"Minimize", "Minimize"},
        {"RollUp", "RollUp"},
        {"Close", "Close"},
    }};
    return items;
}

} // namespace kelvane
