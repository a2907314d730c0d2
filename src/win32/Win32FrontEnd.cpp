#include "Win32FrontEnd.h"

#include "AboutPage.h"
#include "AlertWindow.h"
#include "AlertsPage.h"
#include "Backend.h"
#include "Desktop.h"
#include "FontsSettingsPage.h"
#include "GeneralSettingsPage.h"
#include "MainWindow.h"
#include "Program.h"
#include "SettingsFile.h"
#include "ShutDownSettingsPage.h"
#include "SkinChangerPage.h"
#include "SystemTimePage.h"
#include "WhenPage.h"
#include "Win32Wide.h"

#include <cstdlib>

namespace kelvane::win32 {

Win32FrontEnd::Win32FrontEnd(Desktop& desktop)
    : m_desktop(desktop)
    , m_messages([this] { return m_mainWindow ? m_mainWindow->hwnd() : nullptr; })
    , m_fileDialog([this] { return m_mainWindow ? m_mainWindow->hwnd() : nullptr; })
    , m_skins(desktop.look, [this] {
        if (m_mainWindow)
            m_mainWindow->lookChanged();
        if (m_fontsPage)
            m_fontsPage->lookChanged(m_desktop.look);
        if (m_alertWindow)
            m_alertWindow->lookChanged();
    }) {}

Win32FrontEnd::~Win32FrontEnd() {
    releaseWindows();
}

void Win32FrontEnd::releaseWindows() {
    m_alertWindow.reset();
    m_skinChanger.reset();
    m_fontsPage.reset();
    m_generalPage.reset();
    m_about.reset();
    m_whenPage.reset();
    m_systemTime.reset();
    m_alertsPage.reset();
    m_mainWindow.reset();
}

SettingsPlaces Win32FrontEnd::settingsPlaces(const std::string& executablePath) {
    SettingsPlaces places;
    const auto slash = executablePath.find_last_of("\\/");
    if (slash != std::string::npos)
        places.executableFolder = executablePath.substr(0, slash);
    if (const wchar_t* appData = _wgetenv(L"APPDATA"))
        places.userFolder = toUtf8(appData);
    return places;
}

MainWindowView& Win32FrontEnd::buildMainWindow(Program& program) {
    m_mainWindow = std::make_unique<MainWindow>(MainWindow::Parts{
        program.scheduler(), program.general(), m_messages, program.backend().tickCount(),
        m_desktop.look, m_desktop.pictures, m_desktop.application});
    MainWindow& window = *m_mainWindow;
    m_alertsPage = std::make_unique<AlertsPage>(window.page(Page::Alerts), program.alerts(),
                                                program.warnings());
    m_systemTime =
        std::make_unique<SystemTimePage>(window.page(Page::SystemTime), program.timeSync());
    m_about = std::make_unique<AboutPage>(window.page(Page::About), m_desktop.pictures);
    window.addCommandTarget([this](int id) { return m_about->command(id); });
    m_whenPage = std::make_unique<WhenPage>(window.page(Page::When), program.triggers().chosen(),
                                            program.backend().processes());
    window.setPageEnteredHandler([this, &program](Page page) {
        program.pageEntered(page);
        if (page == Page::When)
            m_whenPage->showChosen();
    });
    window.setCloseHandler([&program] { program.closeSteps(); });
    window.setEndHandler([&program] { program.windowClosed(); });
    return window;
}

void Win32FrontEnd::buildSettingsPages(Program& program) {
    MainWindow& window = *m_mainWindow;
    SettingsFile& settings = program.settings();
    m_generalPage = std::make_unique<GeneralSettingsPage>(window.page(Page::General),
                                                          program.general(), settings);
    m_fontsPage =
        std::make_unique<FontsSettingsPage>(window.page(Page::Fonts), program.fonts(), settings);
    // The font example takes every loaded look with `act` and `time`.
    window.effectLabels().addLabel(&m_fontsPage->exampleLabel());
    // The skin list is made now, from the working directory of this moment.
    m_skinChanger = std::make_unique<SkinChangerPage>(window.page(Page::SkinChanger), m_skins,
                                                      settings, m_messages, m_desktop.pictures);

    m_alertsPage->setSaveHandler([&settings] { settings.saveAlertSettings(); });
    window.shutDownSettingsPage().setSaveActionHandler(
        [&settings] { settings.saveDefaultAction(); });
    window.shutDownSettingsPage().setSaveTimeHandler([&settings] { settings.saveDefaultTime(); });
}

AlertView& Win32FrontEnd::buildAlertWindow(Program& program) {
    m_alertWindow =
        std::make_unique<AlertWindow>(program.warnings(), m_desktop.application.hwnd(),
                                      m_mainWindow->hwnd(), m_desktop.look, m_desktop.pictures);
    Scheduler& scheduler = program.scheduler();
    m_alertWindow->setCancelHandler([&scheduler] { scheduler.cancelTimer(); });
    m_mainWindow->shell().setOtherWindowShowing([this] { return m_alertWindow->isShowing(); });
    m_alertWindow->setVisibilityHook(
        [this](bool shown) { m_mainWindow->shell().otherWindowShown(shown); });
    return *m_alertWindow;
}

void Win32FrontEnd::showError(const std::string& message) {
    Window::showError(message);
}

void Win32FrontEnd::quit() {
    PostQuitMessage(0);
}

} // namespace kelvane::win32
