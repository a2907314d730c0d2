#pragma once

#include "EffectLabelGroup.h"
#include "FrameGeometry.h"
#include "MainWindowView.h"
#include "PageControl.h"
#include "Pages.h"
#include "Panel.h"
#include "PopupMenu.h"
#include "Scheduler.h"
#include "TrayIcon.h"
#include "Window.h"
#include "WindowCommands.h"
#include "WindowGeometry.h"
#include "WindowShell.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvane {
class GeneralSettings;
class MessageBoxPort;
class TickCountPort;
} // namespace kelvane

namespace kelvane::win32 {

class ApplicationWindow;
class Look;
class MainTimerPage;
class Pictures;
class ShutDownSettingsPage;

// The main window (`TForm1`): a fixed client area of 480 x 264 in a skinned frame of its own
// (`bsBusinessSkinForm1`: the border, the caption bar with the caption, the system-menu
// button whose menu offers "Minimize", "RollUp" and "Close", the roll-up and minimise
// buttons; dragging the caption moves the window and snaps it to the screen's edges), the
// page tree, the tray icon with its menu, and hiding, minimising, restoring and closing. Its
// window text is the caption. It shows what the Scheduler tells it and forwards the user's
// commands; the menus' commands arrive as WM_COMMAND with the ids of CommandIds.h, and the tray
// menu's run WindowCommands.
class MainWindow final : public Window,
                         public MainWindowView,
                         public SchedulerView,
                         public WindowGeometry {
public:
    static constexpr int kClientWidth = 480;
    static constexpr int kClientHeight = 264;

    struct Parts {
        Scheduler& scheduler;
        GeneralSettings& general; // "Send to tray when minimized" and the MinimizeToTray hook
        MessageBoxPort& messages;
        TickCountPort& tickCount;
        const Look& look;
        const Pictures& pictures;
        ApplicationWindow& application; // the owner, with the taskbar button
    };

    explicit MainWindow(const Parts& parts);
    ~MainWindow() override;

    // The window's pages by object name (`Main`, `settingspanel`, `ShutSettings`,
    // `sknchanger`, `when`, `alerts`, `bsSkinTabSheet4`, `general`, `fonts`, `systime`, `about`);
    // the pages built elsewhere put their controls on them.
    Panel& page(const std::wstring& name) const;
    Panel& page(Page page) const { return *m_pagePanels[static_cast<std::size_t>(page)]; }
    // Whether `page` is in front all the way out to the window.
    bool isPageInFront(Page page) const { return m_fronts.isInFront(page); }
    // A page came to the front all the way out (the user or showPage).
    void setPageEnteredHandler(std::function<void(Page)> handler) {
        m_pageEntered = std::move(handler);
    }

    PageControl& pages() { return *m_controls[0]; }
    MainTimerPage& mainTimerPage() { return *m_mainPage; }
    ShutDownSettingsPage& shutDownSettingsPage() { return *m_shutDownSettings; }
    TrayIcon& trayIcon() { return *m_tray; }
    PopupMenu& trayMenu() { return m_trayMenu; }
    PopupMenu& systemMenu() { return m_systemMenu; }
    WindowShell& shell() { return *m_shell; }
    // What the tray menu's items run.
    WindowCommands& commands() { return m_commands; }

    // Commands of menus that belong to pages built elsewhere (the About menu): true when
    // taken.
    void addCommandTarget(std::function<bool(int id)> target) {
        m_commandTargets.push_back(std::move(target));
    }
    // The close's own steps; they run once, before the close animation.
    void setCloseHandler(std::function<void()> handler) { m_onClose = std::move(handler); }
    // What ends the program once the window has closed; by default the message loop ends at
    // once.
    void setEndHandler(std::function<void()> handler) { m_onEnd = std::move(handler); }

    void restoreWindow();
    void sendToTray();
    void exitProgram();
    // The window's resize notification: MinimizeToTray follows "Send to tray when minimized".
    void windowResized();

    // MainWindowView
    WindowGeometry& geometry() override { return *this; }
    EffectLabelGroup& effectLabels() override { return m_effectLabels; }
    ShellWindowState& windowState() override { return m_shell->state(); }
    // Picture 12.
    void showTrayIcon() override;
    void showAtStart() override;
    void showPage(Page page) override;
    void bringForward(const std::string& activationToken) override;
    void closeWindow() override { close(); }

    // The frame.
    bool isRolledUp() const { return m_rolledUp; }
    void setRolledUp(bool rolledUp);
    void minimizeButton();
    // The look changed: the frame, the pages and the labels repaint in it.
    void lookChanged();

    // The program ends: closes without asking (the close steps run, the animation where due).
    void close();
    bool isClosing() const { return m_closing; }

    // SchedulerView
    void showCountdown(const std::string& text) override;
    void showActionCaption(const std::string& text) override;
    void showTimeGroupCaption(const std::string& text) override;
    void showTrayHint(const std::string& text) override;
    void showApplicationTitle(const std::string& text) override;
    void showWindowCaption(const std::string& text) override;
    void showCheckedAction(PowerAction action) override;
    void showMainPageIfSettingsShowing() override;
    void closeMainWindow() override;

    // WindowGeometry
    WindowRect normalRect() const override;
    void setBounds(const WindowRect& bounds) override;

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    enum class FrameButton { None, SystemMenu, RollUp, Minimize };

    void buildPages();
    void buildTrayMenu();
    bool command(int id);
    FrameGeometry frameGeometry() const;

    // Sizes the window to the frame's metrics around the client area (or its caption alone,
    // rolled up).
    void fitToFrame();
    RECT captionRect() const;
    RECT buttonRect(FrameButton button) const;
    FrameButton buttonAt(POINT point) const;
    void paintFrame(HDC dc);
    void paintButton(HDC dc, FrameButton button);
    void popUpSystemMenu();
    void snap(RECT& window) const;

    Scheduler& m_scheduler;
    GeneralSettings& m_general;
    MessageBoxPort& m_messages;
    TickCountPort& m_tickCount;
    const Look& m_look;
    const Pictures& m_pictures;
    ApplicationWindow& m_application;

    std::unique_ptr<Panel> m_content;
    // By page and by page control, in the order of their tables (Pages.h).
    std::array<std::unique_ptr<Panel>, kPageCount> m_pagePanels;
    std::array<std::unique_ptr<PageControl>, 3> m_controls;
    PageFronts m_fronts;
    WindowCommands m_commands;
    std::unique_ptr<MainTimerPage> m_mainPage;
    std::unique_ptr<ShutDownSettingsPage> m_shutDownSettings;
    EffectLabelGroup m_effectLabels;
    std::unique_ptr<TrayIcon> m_tray;
    PopupMenu m_trayMenu;
    PopupMenu m_systemMenu;
    std::unique_ptr<WindowShell> m_shell;
    std::vector<std::function<bool(int)>> m_commandTargets;
    std::function<void(Page)> m_pageEntered;
    std::function<void()> m_onClose;
    std::function<void()> m_onEnd;

    bool m_rolledUp = false;
    bool m_active = true;
    bool m_closing = false;
    bool m_endingSession = false;
    FrameButton m_hover = FrameButton::None;
    FrameButton m_pressed = FrameButton::None;
    SIZE m_reportedSize{0, 0};
    UINT m_taskbarCreated = 0;
};

} // namespace kelvane::win32
