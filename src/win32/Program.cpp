#include "Program.h"

#include "AboutPage.h"
#include "AlertWindow.h"
#include "AlertsPage.h"
#include "Backend.h"
#include "ClockPort.h"
#include "FontsSettingsPage.h"
#include "GeneralSettingsPage.h"
#include "MainTimerPage.h"
#include "MainWindow.h"
#include "NextClockTime.h"
#include "OnlineDetector.h"
#include "SettingsFile.h"
#include "SettingsLocation.h"
#include "ShutDownSettingsPage.h"
#include "SkinChangerPage.h"
#include "SystemTimePage.h"
#include "TimeSync.h"
#include "Win32Wide.h"

#include <cstdlib>

namespace kelvane::win32 {

namespace {

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

// What the commands from outside need of the windows and the calendar.
class Program::WindowHooks final : public CommandHooks {
public:
    explicit WindowHooks(Program& program)
        : m_program(program) {}
    void showMainWindow() override {
        if (m_program.m_mainWindow && !m_program.m_mainWindow->isClosing())
            m_program.m_mainWindow->restoreWindow();
    }
    std::uint32_t secondsUntil(int hour, int minute) override {
        const CalendarTime utc = m_program.m_backend.clock().utcNow();
        SYSTEMTIME now{};
        now.wYear = static_cast<WORD>(utc.year);
        now.wMonth = static_cast<WORD>(utc.month);
        now.wDay = static_cast<WORD>(utc.day);
        now.wHour = static_cast<WORD>(utc.hour);
        now.wMinute = static_cast<WORD>(utc.minute);
        now.wSecond = static_cast<WORD>(utc.second);
        return secondsUntilNext(now, hour, minute);
    }

private:
    Program& m_program;
};

Desktop::Desktop()
    : application(L"", pictures.programIcon(), pictures.smallProgramIcon()) {}

Program::Program(Backend& backend, Desktop& desktop, std::string executablePath)
    : m_backend(backend)
    , m_desktop(desktop)
    , m_executablePath(std::move(executablePath))
    , m_messages([this] { return m_mainWindow ? m_mainWindow->hwnd() : nullptr; })
    , m_fileDialog([this] { return m_mainWindow ? m_mainWindow->hwnd() : nullptr; })
    , m_power(backend.power(), m_messages)
    , m_scheduler(m_power, backend.sound(), backend.keepAwake(), m_alerts, backend.timers())
    , m_warnings(backend.sound(), backend.speech(), m_messages, m_fileDialog, m_alerts)
    , m_skins(desktop.look,
              [this] {
                  if (m_mainWindow)
                      m_mainWindow->lookChanged();
                  if (m_fontsPage)
                      m_fontsPage->lookChanged(m_desktop.look);
                  if (m_alertWindow)
                      m_alertWindow->lookChanged();
              })
    , m_windowHooks(std::make_unique<WindowHooks>(*this))
    , m_commands(m_scheduler, *m_windowHooks) {
    m_scheduler.setWarnings(&m_warnings);
}

Program::~Program() {
    m_warnings.setAlertWindow(nullptr);
    m_alertWindow.reset();
    m_skinChanger.reset();
    m_fontsPage.reset();
    m_generalPage.reset();
    m_settings.reset();
    m_about.reset();
    m_systemTime.reset();
    m_alertsPage.reset();
    m_mainWindow.reset();
    m_timeSync.reset();
    m_detector.reset();
}

void Program::setApplicationTitle(const std::string& title) {
    m_scheduler.setApplicationTitle(title);
    // Before the main window exists the scheduler has no view to tell.
    m_desktop.application.setTitle(title);
}

void Program::createMainWindow() {
    m_detector = std::make_unique<OnlineDetector>(m_backend.hosts(), m_backend.remoteAccess(),
                                                  m_backend.timers(), m_lookups);
    // What a tick threw goes to the program's error display. The detector goes on polling
    // behind the box; a failure every second would stack a box every second, so one at a time.
    m_detector->setExceptionDisplay([this](const std::string& message) {
        if (m_showingDetectorFailure)
            return;
        m_showingDetectorFailure = true;
        Window::showError(message);
        m_showingDetectorFailure = false;
    });
    m_mainWindow = std::make_unique<MainWindow>(
        MainWindow::Parts{m_scheduler, m_general, m_messages, m_backend.tickCount(), m_desktop.look,
                          m_desktop.pictures, m_desktop.application});
    MainWindow& window = *m_mainWindow;

    m_alertsPage = std::make_unique<AlertsPage>(window.page(L"alerts"), m_alerts, m_warnings);
    // The synchroniser's creation sets its countdown to 30.
    m_timeSync = std::make_unique<TimeSync>(m_timeServerSocket, m_backend.clock(), *m_detector,
                                            m_messages, m_backend.timers());
    m_systemTime = std::make_unique<SystemTimePage>(window.page(L"systime"), *m_timeSync);
    m_about = std::make_unique<AboutPage>(window.page(L"about"), m_desktop.pictures);
    window.addCommandTarget([this](int id) { return m_about->command(id); });
    window.setPageEnteredHandler([this, &window](Panel& page) {
        if (&page == &window.page(L"systime"))
            m_timeSync->syncPageEntered();
        else if (&page == &window.page(L"ShutSettings"))
            m_scheduler.shutDownSettingsShown();
    });

    m_settings = std::make_unique<SettingsFile>(
        SettingsFile::Parts{m_backend.files(), m_messages, m_backend.autostart(), m_scheduler,
                            m_alerts, m_general, window, m_skins, window.effectLabels()},
        settingsFolder(), m_executablePath);
    m_generalPage =
        std::make_unique<GeneralSettingsPage>(window.page(L"general"), m_general, *m_settings);
    m_fontsPage = std::make_unique<FontsSettingsPage>(window.page(L"fonts"), m_fonts, *m_settings);
    // The font example takes every loaded look with `act` and `time`.
    window.effectLabels().addLabel(&m_fontsPage->exampleLabel());
    // The skin list is made now, from the working directory of this moment.
    m_skinChanger = std::make_unique<SkinChangerPage>(window.page(L"sknchanger"), m_skins,
                                                      *m_settings, m_messages, m_desktop.pictures);

    m_alertsPage->setSaveHandler([this] { m_settings->saveAlertSettings(); });
    window.shutDownSettingsPage().setSaveActionHandler([this] { m_settings->saveDefaultAction(); });
    window.shutDownSettingsPage().setSaveTimeHandler([this] { m_settings->saveDefaultTime(); });
    window.setCloseHandler([this] { runCloseSteps(); });
    runCreationSteps();
}

std::string Program::settingsFolder() {
    SettingsPlaces places;
    places.executableFolder = directoryOf(m_executablePath);
    if (!places.executableFolder.empty())
        places.executableFolder.pop_back();
    // Beside the program when it may write there (a copy in the user's own folders, where the
    // installer puts it), else in the user's roaming application data.
    if (const wchar_t* appData = _wgetenv(L"APPDATA"))
        places.userFolder = toUtf8(appData);
    return chooseSettingsFolder(m_backend.folders(), places);
}

void Program::runCreationSteps() {
    m_mainWindow->showTrayIcon();
    m_scheduler.resetFromMinuteAtCreation();
    m_settings->loadAtStartup();
    // The Fonts Settings page's colour lists are filled once the look is loaded: the example
    // takes the page's colours.
    m_fonts.fillColorLists();
    m_scheduler.alignActionWithCheckedRadio();
}

void Program::runCloseSteps() {
    // Before the close animation: no tick may perform the action, open the alert window,
    // start a sound, send a request or set the clock any more.
    m_scheduler.stopForExit();
    m_timeSync->stopForExit();
    m_detector->setEnabled(false);
    m_settings->syncAutostartAtClose();
}

void Program::createAlertWindow() {
    m_alertWindow =
        std::make_unique<AlertWindow>(m_warnings, m_desktop.application.hwnd(),
                                      m_mainWindow->hwnd(), m_desktop.look, m_desktop.pictures);
    m_warnings.setAlertWindow(m_alertWindow.get());
    m_alertWindow->setCancelHandler([this] { m_scheduler.cancelTimer(); });
    m_mainWindow->shell().setOtherWindowShowing([this] { return m_alertWindow->isShowing(); });
    m_alertWindow->setVisibilityHook(
        [this](bool shown) { m_mainWindow->shell().otherWindowShown(shown); });
}

} // namespace kelvane::win32
