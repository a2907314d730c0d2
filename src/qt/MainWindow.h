#pragma once

#include "EffectLabelGroup.h"
#include "ImageList.h"
#include "Scheduler.h"
#include "WindowGeometry.h"

#include <QWidget>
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
// user's commands to it.
class MainWindow final : public QWidget, public SchedulerView, public WindowGeometry {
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
    // `sknchanger`, `alerts`, `bsSkinTabSheet4`, `general`, `fonts`, `systime`, `about`).
    QWidget* page(const QString& name) const;
    // Places a page's content into the page `name` (the pages built elsewhere).
    void installPage(const QString& name, QWidget* content);

    // The first step of the window's creation: the tray icon shows its picture.
    void showTrayIcon();

    PageControl* pages() const { return m_pages; }
    MainTimerPage* mainTimerPage() const { return m_mainPage; }
    ShutDownSettingsPage* shutDownSettingsPage() const { return m_shutDownSettings; }
    TrayIcon* trayIcon() const { return m_tray; }
    QMenu* trayMenu() const { return m_trayMenu; }
    SkinnedFrame* skinnedFrame() const { return m_frame; }
    WindowShell* shell() const { return m_shell; }
    const ImageList& imageList() const { return m_images; }
    // The large labels of "Main Timer" (and of any page that adds its own) as the settings
    // load sets their look.
    EffectLabelGroup& effectLabels() { return m_effectLabels; }

    // The text of the program's taskbar entry, as the countdown sets it.
    QString applicationTitle() const { return windowIconText(); }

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

    // The close's own steps; they run once, before the close animation.
    void setCloseHandler(std::function<void()> handler) { m_onClose = std::move(handler); }
    // What ends the program once the window has closed; by default the event loop quits at
    // once.
    void setEndHandler(std::function<void()> handler) { m_onEnd = std::move(handler); }

signals:
    void applicationTitleChanged(const QString& title);
    // A page was shown by the page controls (the user or showPage).
    void pageEntered(QWidget* page);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* placeholderPage(const QString& name);
    void buildTrayMenu();
    void showPageAndWindow(const QString& name);

    Scheduler& m_scheduler;
    GeneralSettings& m_general;
    MessageBoxPort& m_messages;
    TickCountPort& m_tickCount;
    ImageList m_images;
    EffectLabelGroup m_effectLabels;
    PageControl* m_pages = nullptr;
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
