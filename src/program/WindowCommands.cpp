#include "WindowCommands.h"

#include "ClockPort.h"
#include "MainWindowView.h"
#include "MessageBoxPort.h"
#include "Scheduler.h"
#include "ShellWindowState.h"
#include "UptimeText.h"

namespace kelvane {

WindowCommands::WindowCommands(Scheduler& scheduler, MessageBoxPort& messages,
                               TickCountPort& tickCount, MainWindowView& window)
    : m_scheduler(scheduler)
    , m_messages(messages)
    , m_tickCount(tickCount)
    , m_window(window) {}

void WindowCommands::showPageAndWindow(Page page) {
    m_window.showPage(page);
    m_window.windowState().restore();
}

void WindowCommands::run(MenuCommand command) {
    switch (command) {
    case MenuCommand::None:
        break;
    case MenuCommand::StartTimer:
        m_scheduler.startCountdown(StartFrom::Tray);
        break;
    case MenuCommand::StopTimer:
        m_scheduler.pauseCountdown();
        break;
    case MenuCommand::Restore:
        m_window.windowState().restore();
        break;
    case MenuCommand::SendToTray:
        m_window.windowState().sendToTray();
        break;
    case MenuCommand::ShowMainTimer:
        showPageAndWindow(Page::Main);
        break;
    case MenuCommand::ShowShutDownSettings:
        showPageAndWindow(Page::ShutSettings);
        break;
    case MenuCommand::ShowSkinChanger:
        // The page changes behind the scenes; the window stays as it is.
        m_window.showPage(Page::SkinChanger);
        m_window.windowState().skinChangerItem();
        break;
    case MenuCommand::ShowAlerts:
        showPageAndWindow(Page::Alerts);
        break;
    case MenuCommand::ShowGeneralSettings:
        showPageAndWindow(Page::General);
        break;
    case MenuCommand::ShowFontsSettings:
        showPageAndWindow(Page::Fonts);
        break;
    case MenuCommand::ShowSystemTime:
        showPageAndWindow(Page::SystemTime);
        break;
    case MenuCommand::ShowAbout:
        showPageAndWindow(Page::About);
        break;
    case MenuCommand::ShowUptime:
        m_messages.skinnedMessage(uptimeText(m_tickCount.tickCount()), MessageType::Information);
        break;
    case MenuCommand::Exit:
        m_window.closeWindow();
        break;
    }
}

} // namespace kelvane
