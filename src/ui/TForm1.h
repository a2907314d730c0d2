#pragma once

#include "ImageList.h"
#include "LabelEffectSink.h"
#include "Scheduler.h"
#include "WindowGeometry.h"

#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

class QAction;
class QMenu;

namespace kelvane {

class BusinessSkinForm;
class EffectLabel;
class GeneralSettings;
class MainTimerPage;
class MessageBoxPort;
class PageControl;
class ShutSettingsPage;
class TickCountPort;
class TrayIcon;
class WindowShell;

// The main window: the skinned frame, the page tree, the countdown's tick timer `Timer1`,
// the tray icon `CoolTrayIcon1` with its menu `PopupMenu1`, and hiding, minimising,
// restoring and closing. It shows what the Scheduler computes and forwards the user's
// commands to it.
class TForm1 final : public QWidget,
                     public SchedulerView,
                     public WindowGeometry,
                     public LabelEffectSink {
    Q_OBJECT

public:
    // What the window works with; all of it outlives the window.
    struct Parts {
        Scheduler& scheduler;
        GeneralSettings& general; // `traywhenminimized` and the MinimizeToTray hook
        MessageBoxPort& messages;
        TickCountPort& tickCount;
    };

    explicit TForm1(const Parts& parts, QWidget* parent = nullptr);
    ~TForm1() override;

    // The window's pages by name (`Main`, `settingspanel`, `ShutSettings`, `sknchanger`,
    // `alerts`, `bsSkinTabSheet4`, `general`, `fonts`, `systime`, `about`).
    QWidget* page(const QString& name) const;
    // Places a page's content into the page `name` (the pages built elsewhere).
    void installPage(const QString& name, QWidget* content);

    // The first step of `FormCreate`: the tray icon shows picture 12.
    void showTrayIcon();

    PageControl* pages() const { return m_pages; }
    MainTimerPage* mainTimerPage() const { return m_mainPage; }
    ShutSettingsPage* shutSettingsPage() const { return m_shutSettings; }
    TrayIcon* trayIcon() const { return m_tray; }
    QMenu* trayMenu() const { return m_trayMenu; }
    BusinessSkinForm* skinForm() const { return m_frame; }
    WindowShell* shell() const { return m_shell; }
    const ImageList& imageList() const { return ImageList1; }
    QTimer& Timer1() { return m_timer1; }

    // The text of the program's taskbar entry, as the countdown sets it.
    QString applicationTitle() const;

    // Tray menu handlers.
    void Maximize1Click();
    void Minimize1Click();
    void Exit1Click();
    void MainTimer1Click();
    void ShutDownSettings2Click();
    void KLVSkinChanger1Click();
    void Alerts1Click();
    void GeneralSettings1Click();
    void FontsSettings1Click();
    void Systemtime1Click();
    void About1Click();
    void ShowSystemInformation1Click();
    // The window's resize notification: MinimizeToTray follows `traywhenminimized`.
    void FormResize();
    // The frame's OnRestoreFromTray: the tray icon shows again.
    void bsBusinessSkinForm1RestoreFromTray();

    // SchedulerView
    void outputChanged(SchedulerOutput output) override;
    void showMainPageIfSettingsShowing() override;
    void closeMainWindow() override;

    // WindowGeometry
    WindowRect normalRect() const override;
    void setBounds(const WindowRect& bounds) override;

    // LabelEffectSink: `act`, `time` and the effect labels added with addEffectLabel.
    void setEffect(EffectType effect) override;
    void setFontColor(ColorValue color) override;
    void setNearColor(ColorValue color) override;
    void setFarColor(ColorValue color) override;
    void setDepth(int depth) override;
    void addEffectLabel(EffectLabel* label);

    // `FormClose`'s own steps; they run once, before the close animation.
    void setCloseHandler(std::function<void()> handler) { m_onClose = std::move(handler); }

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
    ImageList ImageList1;
    QTimer m_timer1;
    PageControl* m_pages = nullptr;
    MainTimerPage* m_mainPage = nullptr;
    ShutSettingsPage* m_shutSettings = nullptr;
    TrayIcon* m_tray = nullptr;
    QMenu* m_trayMenu = nullptr;
    BusinessSkinForm* m_frame = nullptr;
    WindowShell* m_shell = nullptr;
    std::vector<EffectLabel*> m_effectLabels;
    std::function<void()> m_onClose;
};

} // namespace kelvane
