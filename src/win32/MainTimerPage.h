#pragma once

#include "EffectLabel.h"
#include "PopupMenu.h"

#include <memory>

namespace kelvane {
class Scheduler;
}

namespace kelvane::win32 {

class Look;
class Panel;
class Pictures;

// The page "Main Timer" (`Main`): the action label `act` and the countdown label `time`,
// "Start Timer", "Cancel Timer" and the "Quick Action" button with its menu.
class MainTimerPage final {
public:
    MainTimerPage(Panel& page, Scheduler& scheduler, const Pictures& pictures);
    ~MainTimerPage();
    MainTimerPage(const MainTimerPage&) = delete;
    MainTimerPage& operator=(const MainTimerPage&) = delete;

    EffectLabel& actionLabel() { return *m_actionLabel; }
    EffectLabel& countdownLabel() { return *m_countdownLabel; }
    HWND startButton() const { return m_start; }
    HWND cancelButton() const { return m_cancel; }
    HWND quickActionButton() const { return m_quickAction; }
    PopupMenu& quickActionMenu() { return m_quickActionMenu; }

    // The menu's commands reach the main window; it passes them here.
    bool command(int id);
    void lookChanged(const Look& look);

private:
    Panel& m_page;
    Scheduler& m_scheduler;
    HFONT m_actionFont;
    HFONT m_countdownFont;
    std::unique_ptr<EffectLabel> m_actionLabel;
    std::unique_ptr<EffectLabel> m_countdownLabel;
    HWND m_start;
    HWND m_cancel;
    HWND m_quickAction;
    PopupMenu m_quickActionMenu;
};

} // namespace kelvane::win32
