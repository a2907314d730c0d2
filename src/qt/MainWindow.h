#pragma once

#include "EffectLabelGroup.h"
#include "ImageList.h"
#include "MainWindowView.h"
#include "Pages.h"
#include "Scheduler.h"
#include "WindowCommands.h"
#include "WindowGeometry.h"

#include <QWidget>
#include <array>
#include <functional>

class QAction;
class QMenu;

namespace kelvane {

class GeneralSettings;
class MainTimerPage;
class MessageBoxPort;
class PageControl;
class ShutDownSettingsPage;
class SkinnedFrame;
class TickCountPort;
class TrayIcon;
class WindowShell;

// The main window: the skinned frame, the page tree, the tray icon with its menu, and hiding,
// minimising, restoring and closing. It shows what the Scheduler tells it and forwards the
// user's commands to it; the tray menu's items run WindowCommands.
class MainWindow final : public QWidget,
                         public MainWindowView,
                         public SchedulerView,
                         public WindowGeometry {
    Q_OBJECT

public:
    // What the window works with; all of it outlives the window.
    struct Parts {
        Scheduler& scheduler;
        GeneralSettings& general; // "Send to tray when minimized" and the MinimizeToTray hook
        MessageBoxPort& messages;
        TickCountPort& tickCount;
    };

    explicit MainWindow(const Parts& parts, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The window's pages by object name (`Main`, `settingspanel`, `ShutSettings`,
    // `sknchanger`, `when`, `alerts`, `bsSkinTabSheet4`, `general`, `fonts`, `systime`, `about`).
    QWidget* page(const QString& name) const;
    QWidget* page(Page page) const { return m_pageWidgets[static_cast<std::size_t>(page)]; }
    // Whether `page` is in front all the way out to the window.
    bool isPageInFront(Page page) const { return m_fronts.isInFront(page); }
    // Places a page's content into `page` (the pages built elsewhere).
    void installPage(Page page, QWidget* content);

    PageControl* pages() const { return m_controls[0]; }
    MainTimerPage* mainTimerPage() const { return m_mainPage; }
    ShutDownSettingsPage* shutDownSettingsPage() const { return m_shutDownSettings; }
    TrayIcon* trayIcon() const { return m_tray; }
    QMenu* trayMenu() const { return m_trayMenu; }
    SkinnedFrame* skinnedFrame() const { return m_frame; }
    WindowShell* shell() const { return m_shell; }
    const ImageList& imageList() const { return m_images; }
    // What the menus' items run.
    WindowCommands& commands() { return m_commands; }

    // The text of the program's taskbar entry, as the countdown sets it.
    QString applicationTitle() const { return windowIconText(); }

    void restoreWindow();
    void sendToTray();
    void exitProgram();
    // The window's resize notification: MinimizeToTray follows "Send to tray when minimized".
    void windowResized();

    // MainWindowView
    WindowGeometry& geometry() override { return *this; }
    EffectLabelGroup& effectLabels() override { return m_effectLabels; }
    ShellWindowState& windowState() override;
    void showTrayIcon() override;
    void showAtStart() override { show(); }
    void showPage(Page page) override;
    void bringForward(const std::string& activationToken) override;
    void closeWindow() override { close(); }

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
    bool knowsPlace() const override;

    // The close's own steps; they run once, before the close animation.
    void setCloseHandler(std::function<void()> handler) { m_onClose = std::move(handler); }
    // What ends the program once the window has closed; by default the event loop quits at
    // once.
    void setEndHandler(std::function<void()> handler) { m_onEnd = std::move(handler); }

signals:
    void applicationTitleChanged(const QString& title);
    // A page came to the front all the way out to the window (the user or showPage).
    void pageEntered(Page page);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* placeholderPage(const QString& name);
    void buildTrayMenu();

    Scheduler& m_scheduler;
    GeneralSettings& m_general;
    MessageBoxPort& m_messages;
    TickCountPort& m_tickCount;
    ImageList m_images;
    EffectLabelGroup m_effectLabels;
    WindowCommands m_commands;
    PageFronts m_fronts;
    std::array<PageControl*, 3> m_controls{};
    std::array<QWidget*, kPageCount> m_pageWidgets{};
    MainTimerPage* m_mainPage = nullptr;
    ShutDownSettingsPage* m_shutDownSettings = nullptr;
    TrayIcon* m_tray = nullptr;
    QMenu* m_trayMenu = nullptr;
    SkinnedFrame* m_frame = nullptr;
    WindowShell* m_shell = nullptr;
    std::function<void()> m_onClose;
    std::function<void()> m_onEnd;
};

} // namespace kelvane
