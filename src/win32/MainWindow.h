#pragma once

#include "EffectLabelGroup.h"
#include "PageControl.h"
#include "Panel.h"
#include "PopupMenu.h"
#include "Scheduler.h"
#include "TrayIcon.h"
#include "Window.h"
#include "WindowGeometry.h"
#include "WindowShell.h"

#include <functional>
#include <map>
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
// commands; the menus' commands arrive as WM_COMMAND with the ids of CommandIds.h.
class MainWindow final : public Window, public SchedulerView, public WindowGeometry {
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
    // `sknchanger`, `alerts`, `bsSkinTabSheet4`, `general`, `fonts`, `systime`, `about`);
    // the pages built elsewhere put their controls on them.
    Panel& page(const std::wstring& name) const;
    // Makes `page` the active page of its page control, and so on outwards to the window's
    // own; a hidden window stays hidden.
    void showPage(Panel& page);
    // Whether `page` is in front all the way out to the window.
    bool isPageInFront(const Panel& page) const;
    // A page came to the front all the way out (the user or showPage).
    void setPageEnteredHandler(std::function<void(Panel&)> handler) {
        m_pageEntered = std::move(handler);
    }

    PageControl& pages() { return *m_pages; }
    MainTimerPage& mainTimerPage() { return *m_mainPage; }
    ShutDownSettingsPage& shutDownSettingsPage() { return *m_shutDownSettings; }
    TrayIcon& trayIcon() { return *m_tray; }
    PopupMenu& trayMenu() { return m_trayMenu; }
    PopupMenu& systemMenu() { return m_systemMenu; }
    WindowShell& shell() { return *m_shell; }
    EffectLabelGroup& effectLabels() { return m_effectLabels; }

    // Commands of menus that belong to pages built elsewhere (the About menu): true when
    // taken.
    void addCommandTarget(std::function<bool(int id)> target) {
        m_commandTargets.push_back(std::move(target));
    }
    // The close's own steps; they run once, before the close animation.
    void setCloseHandler(std::function<void()> handler) { m_onClose = std::move(handler); }

    // The first step of the window's creation: the tray icon shows picture 12.
    void showTrayIcon();
    // Shows the window as the start-up's last step.
    void showAtStart();

    // The tray menu's commands.
    void restoreWindow();
    void sendToTray();
    void exitProgram();
    void showMainTimer();
    void showShutDownSettings();
    void showSkinChanger();
    void showAlerts();
    void showGeneralSettings();
    void showFontsSettings();
    void showSystemTime();
    void showAbout();
    void showUptime();
    // The window's resize notification: MinimizeToTray follows "Send to tray when minimized".
    void windowResized();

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

    Panel& addPage(Panel& parent, PageControl& control, const wchar_t* name,
                   const wchar_t* caption);
    void pageChanged(PageControl& control, int index);
    void buildTrayMenu();
    void showPageAndWindow(const wchar_t* name);
    bool command(int id);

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
    std::unique_ptr<PageControl> m_pages;
    std::vector<std::unique_ptr<Panel>> m_pagePanels;
    std::vector<std::unique_ptr<PageControl>> m_innerControls;
    // Each page's page control, and the page that holds that control (null: the window).
    std::map<const Panel*, PageControl*> m_controlOf;
    std::map<const PageControl*, Panel*> m_holderOf;
    std::unique_ptr<MainTimerPage> m_mainPage;
    std::unique_ptr<ShutDownSettingsPage> m_shutDownSettings;
    EffectLabelGroup m_effectLabels;
    std::unique_ptr<TrayIcon> m_tray;
    PopupMenu m_trayMenu;
    PopupMenu m_systemMenu;
    std::unique_ptr<WindowShell> m_shell;
    std::vector<std::function<bool(int)>> m_commandTargets;
    std::function<void(Panel&)> m_pageEntered;
    std::function<void()> m_onClose;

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
