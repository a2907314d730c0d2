#pragma once

#include "LabelEffectSink.h"
#include "Scheduler.h"
#include "WindowGeometry.h"

#include <functional>
#include <vector>

#include <QTimer>
#include <QWidget>

class QMenu;
class QSystemTrayIcon;

namespace kelvane {

class EffectLabel;
class MainTimerPage;
class PageControl;
class ShutSettingsPage;

// The main window: the page tree, the countdown's tick timer `Timer1`, the tray icon and
// its menu. It shows what the Scheduler computes and forwards the user's commands to it.
class TForm1 final : public QWidget,
                     public SchedulerView,
                     public WindowGeometry,
                     public LabelEffectSink {
    Q_OBJECT

public:
    explicit TForm1(Scheduler& scheduler, QWidget* parent = nullptr);
    ~TForm1() override;

    // The window's pages by name (`Main`, `settingspanel`, `ShutSettings`, `sknchanger`,
    // `alerts`, `bsSkinTabSheet4`, `general`, `fonts`, `systime`, `about`).
    QWidget* page(const QString& name) const;
    // Places a page's content into the page `name` (the pages built elsewhere).
    void installPage(const QString& name, QWidget* content);

    PageControl* pages() const { return m_pages; }
    MainTimerPage* mainTimerPage() const { return m_mainPage; }
    ShutSettingsPage* shutSettingsPage() const { return m_shutSettings; }
    QSystemTrayIcon* trayIcon() const { return m_tray; }
    QMenu* trayMenu() const { return m_trayMenu; }
    QTimer& Timer1() { return m_timer1; }

    // The text of the program's taskbar entry, as the countdown sets it.
    QString applicationTitle() const;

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

    // `FormClose`: runs before the window closes.
    void setCloseHandler(std::function<void()> handler) { m_onClose = std::move(handler); }

protected:
    void closeEvent(QCloseEvent* event) override;

signals:
    void applicationTitleChanged(const QString& title);

private:
    QWidget* placeholderPage(const QString& name);
    void buildTray();

    Scheduler& m_scheduler;
    QTimer m_timer1;
    PageControl* m_pages = nullptr;
    MainTimerPage* m_mainPage = nullptr;
    ShutSettingsPage* m_shutSettings = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_trayMenu = nullptr;
    std::vector<EffectLabel*> m_effectLabels;
    std::function<void()> m_onClose;
};

} // namespace kelvane
