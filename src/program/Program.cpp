#include "Program.h"

#include "Backend.h"
#include "ClockPort.h"
#include "EffectLabelGroup.h"
#include "FrontEnd.h"
#include "MainWindowView.h"
#include "NextClockTime.h"
#include "OnlineDetector.h"
#include "PowerPort.h"
#include "SettingsFile.h"
#include "SettingsLocation.h"
#include "TimeSync.h"

namespace kelvane {

Program::Program(Backend& backend, FrontEnd& frontEnd, std::string executablePath)
    : m_backend(backend)
    , m_frontEnd(frontEnd)
    , m_executablePath(std::move(executablePath))
    , m_power(backend.power(), frontEnd.messages())
    , m_scheduler(m_power, backend.sound(), backend.keepAwake(), m_alerts, backend.timers())
    , m_triggers(m_scheduler,
                 TriggerSources{backend.clock(), backend.timeZone(), backend.tickCount(),
                                backend.timers(), frontEnd.messages(),
                                [&backend] { return backend.idle(); },
                                [&backend] { return backend.processes(); },
                                [&backend] { return backend.load(); }})
    , m_warnings(backend.sound(), backend.speech(), frontEnd.messages(), frontEnd.fileDialog(),
                 m_alerts)
    , m_commands(m_scheduler, *this) {
    m_scheduler.setWarnings(&m_warnings);
    m_scheduler.setTriggers(&m_triggers);
}

Program::~Program() {
    m_warnings.setNotices(nullptr, {});
    m_warnings.setAlertWindow(nullptr);
    m_frontEnd.releaseWindows();
    m_scheduler.setWarnings(nullptr);
    m_scheduler.setTriggers(nullptr);
}

void Program::setApplicationTitle(const std::string& title) {
    m_scheduler.setApplicationTitle(title);
}

void Program::prepareMainWindow() {
    if (m_mainWindow)
        return;
    m_detector = std::make_unique<OnlineDetector>(m_backend.hosts(), m_backend.remoteAccess(),
                                                  m_backend.timers(), m_backend.lookupThread());
    // It polls from the window's creation.
    m_detector->setEnabled(false);
    // What a tick threw goes to the program's error display. The detector goes on polling
    // behind the box; a failure every second would stack a box every second, so one at a time.
    m_detector->setExceptionDisplay([this](const std::string& message) {
        if (m_showingDetectorFailure)
            return;
        m_showingDetectorFailure = true;
        m_frontEnd.showError(message);
        m_showingDetectorFailure = false;
    });
    // The synchroniser's creation sets its countdown to 30.
    m_timeSync = std::make_unique<TimeSync>(m_backend.timeServerSocket(), m_backend.clock(),
                                            *m_detector, m_frontEnd.messages(), m_backend.timers());

    MainWindowView& window = m_frontEnd.buildMainWindow(*this);
    m_mainWindow = &window;
    m_settings = std::make_unique<SettingsFile>(
        SettingsFile::Parts{m_backend.files(), m_frontEnd.messages(), m_backend.autostart(),
                            m_scheduler, m_alerts, m_general, window.geometry(), m_frontEnd.skins(),
                            window.effectLabels(), &m_triggers.chosen()},
        chooseSettingsFolder(m_backend.folders(), m_frontEnd.settingsPlaces(m_executablePath)),
        m_executablePath);
    m_frontEnd.buildSettingsPages(*this);
}

void Program::createMainWindow() {
    prepareMainWindow();
    // The tick first: its work takes longer than the start of a poll, so the poll, due a
    // moment later, is run in the same wake-up.
    m_scheduler.restartIdleTick();
    m_detector->setEnabled(true);
    runCreationSteps();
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

void Program::createAlertWindow() {
    m_warnings.setAlertWindow(&m_frontEnd.buildAlertWindow(*this));
    m_warnings.setNotices(&m_backend.notices(), [this] { m_scheduler.cancelTimer(); });
}

const std::string& Program::settingsFilePath() const {
    return m_settings->path();
}

void Program::pageEntered(Page page) {
    if (page == Page::SystemTime)
        m_timeSync->syncPageEntered();
    else if (page == Page::ShutSettings)
        m_scheduler.shutDownSettingsShown();
}

void Program::closeSteps() {
    // Before the close animation, while which the event loop runs on: no tick may perform the
    // action, open the alert window, start a sound, send a request or set the clock any more.
    m_scheduler.stopForExit();
    m_timeSync->stopForExit();
    m_detector->setEnabled(false);
    m_settings->syncAutostartAtClose();
}

void Program::windowClosed() {
    // A log off asked for just before (the countdown's, or a quick one) is still on its way to
    // the desktop: it must not end with the program.
    m_backend.power().afterPendingRequests(kEndWaitMs, [this] { m_frontEnd.quit(); });
}

void Program::showMainWindow(const std::string& activationToken) {
    if (m_mainWindow)
        m_mainWindow->bringForward(activationToken);
}

std::optional<std::string> Program::waitFor(const Trigger& trigger) {
    return m_triggers.start(trigger);
}

std::uint32_t Program::secondsUntil(int hour, int minute) {
    return secondsUntilNext(m_backend.clock().utcNow(), hour, minute, m_backend.timeZone());
}

} // namespace kelvane
