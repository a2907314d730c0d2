#pragma once

#include "Menus.h"
#include "Pages.h"

#include <cstddef>

// The ids of the program's menu items and controls. A menu item's id arrives with its
// WM_COMMAND at the main window, which is also how a test driver or a script gives the
// commands of the tray menu. Controls also carry their object names (Ui.h).
namespace kelvane::win32::ids {

// The tray menu PopupMenu1 and its submenus.
enum Menu : int {
    StartTimer1 = 1001,
    StopTimer1,
    Maximize1,
    Minimize1,
    MainTimer1,
    ShutDownSettings2,
    KLVSkinChanger1,
    Alerts1,
    GeneralSettings1,
    FontsSettings1,
    SystemTime1,
    About1,
    ShowSystemInformation1,
    Exit1,
    // The Quick Action menu.
    ShutDown1 = 1101,
    Reboot1,
    LogOff1,
    // The About menu.
    hanksTo1 = 1201,
    History1,
    // The skinned frame's system menu.
    Minimize = 1301,
    RollUp,
    Close,
};

// Controls, by page.
enum Control : int {
    // The page controls.
    bsSkinPageControl1 = 2001,
    pressets,
    settingsTAB,
    // Main Timer.
    ElPopupButton3 = 2101,
    Cancel,
    bsSkinMenuSpeedButton1,
    // ShutDown Settings > General Settings. Each spin edit's arrows have the next id.
    ShutDown = 2201,
    Reboot,
    LogOff,
    standby,
    hibernate,
    lock,
    hour = 2210,
    minute = 2212,
    bsSkinButton1 = 2220,
    bsSkinButton2,
    timegrp,
    // Alerts.
    warn = 2301,
    visual,
    audio,
    visualandaudio,
    voice,
    ElPopupButton5,
    audiofile,
    openfile,
    prev,
    loop,
    sec_warn = 2320,
    ElPopupButton2 = 2330,
    // Settings > General Settings.
    autostart = 2401,
    savepos,
    traywhenminimized,
    SaveBut,
    // Settings > System time syncronizer.
    cbServers = 2501,
    cbInterval,
    edtLocalTime,
    edtServerTime,
    edtRTT,
    edtError,
    cbSync,
    stStatus,
    // About.
    bsSkinMenuButton1 = 2601,
    history,
    thanks,
    bsSkinScrollBar1,
    // ShutDown Settings > K.L.V Skin Changer.
    filelistbox = 2801,
    bsSkinSpeedButton1,
    bsSkinSpeedButton2,
    // Settings > Fonts Settings.
    colorcombo = 2901,
    font_near_col,
    font_far_col,
    font_effect,
    font_depth = 2910,
    load_def_fonts = 2920,
    save_font,
    // The alert window.
    AlertCancel = 2701, // ElPopupButton1 "CANCEL TIMER"
    AlertIgnore,        // ElPopupButton2 "IGNORE WARNING"
    // ShutDown Settings > When. Each spin edit's arrows have the next id.
    after_time = 3001,
    at_clock,
    when_away,
    when_ends,
    when_quiet,
    clock_hour = 3010,
    clock_minute = 3012,
    away_min = 3014,
    quiet_min = 3016,
    program = 3020,
    refresh_programs,
    quiet_cpu,
    cpu_limit,
    quiet_net,
    net_limit,
    quiet_disk,
    disk_limit,
    when_status,
    whengrp,
};

// The id of a tray menu item's command, of a Quick Action, About or system menu item by its
// place in its table (Menus.h), and of a page control (Pages.h).
constexpr int of(MenuCommand command) {
    return 1000 + static_cast<int>(command);
}
constexpr int quickAction(std::size_t index) {
    return ShutDown1 + static_cast<int>(index);
}
constexpr int aboutMenu(std::size_t index) {
    return hanksTo1 + static_cast<int>(index);
}
constexpr int systemMenu(std::size_t index) {
    return Minimize + static_cast<int>(index);
}
constexpr int pageControl(PageControlId control) {
    return bsSkinPageControl1 + static_cast<int>(control);
}

static_assert(of(MenuCommand::StartTimer) == StartTimer1 && of(MenuCommand::Exit) == Exit1 &&
              of(MenuCommand::ShowSkinChanger) == KLVSkinChanger1);
static_assert(pageControl(PageControlId::Settings) == settingsTAB);

} // namespace kelvane::win32::ids
