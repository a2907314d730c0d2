#include "Kelvane.h"

#include "AboutPage.h"
#include "AlertWindow.h"
#include "AlertsPage.h"
#include "Backend.h"
#include "GeneralSettingsPage.h"
#include "MainWindow.h"
#include "NextClockTime.h"
#include "OnlineDetector.h"
#include "SettingsFile.h"
#include "SettingsLocation.h"
#include "ShutDownSettingsPage.h"
#include "SystemTimePage.h"

#include <QFileInfo>
#include <QtGlobal>

namespace kelvane {

// What the commands from outside need of the windows and the calendar.
class Kelvane::WindowHooks final : public CommandHooks {
public:
    explicit WindowHooks(Kelvane& program)
        : m_program(program) {}
    void showMainWindow() override { m_program.mainWindow().restoreWindow(); }
    std::uint32_t secondsUntil(int hour, int minute) override {
        return secondsUntilNext(QDateTime::currentDateTime(), hour, minute);
    }

private:
    Kelvane& m_program;
};

Kelvane::Kelvane(Backend& backend, QString executablePath)
    : m_backend(backend)
    , m_executablePath(std::move(executablePath))
    , m_messages([this] { return static_cast<QWidget*>(m_mainWindow.get()); })
    , m_fileDialog([this] { return static_cast<QWidget*>(m_mainWindow.get()); })
    , m_power(backend.power(), m_messages)
    , m_scheduler(m_power, backend.sound(), m_alerts, backend.timers())
    , m_warnings(backend.sound(), backend.speech(), m_messages, m_fileDialog, m_alerts, m_scheduler)
    , m_windowHooks(std::make_unique<WindowHooks>(*this))
    , m_commands(m_scheduler, m_warnings, *m_windowHooks) {
    m_scheduler.setWarnings(&m_warnings);
    // A sentence spoken by the voice preview holds the countdown as the tick's own does.
    m_scheduler.setTickHold([this] { return m_warnings.speaking(); });
}

Kelvane::~Kelvane() {
    m_warnings.setAlertWindow(nullptr);
    m_alertWindow.reset();
    m_settings.reset();
    m_mainWindow.reset();
    m_detector.reset();
}

void Kelvane::setApplicationTitle(const QString& title) {
    m_scheduler.setApplicationTitle(title.toStdString());
}

void Kelvane::createMainWindow() {
    m_detector = std::make_unique<OnlineDetector>(m_backend.hosts(), m_backend.remoteAccess(),
                                                  m_backend.timers(), m_lookups);
    m_mainWindow = std::make_unique<MainWindow>(
        MainWindow::Parts{m_scheduler, m_general, m_messages, m_backend.tickCount()});
    auto* alerts = new AlertsPage(m_alerts, m_warnings);
    m_mainWindow->installPage(QStringLiteral("alerts"), alerts);
    // The synchroniser's creation sets its countdown to 30.
    auto* systime =
        new SystemTimePage(m_backend.clock(), *m_detector, m_messages, m_backend.timers());
    m_mainWindow->installPage(QStringLiteral("systime"), systime);
    QWidget* systimeSheet = m_mainWindow->page(QStringLiteral("systime"));
    QObject::connect(m_mainWindow.get(), &MainWindow::pageEntered, systime,
                     [systime, systimeSheet](QWidget* page) {
                         if (page == systimeSheet)
                             systime->syncPageEntered();
                     });
    m_mainWindow->installPage(QStringLiteral("about"), new AboutPage(m_mainWindow->imageList()));

    const std::string exePath = m_executablePath.toStdString();
    m_settings = std::make_unique<SettingsFile>(
        SettingsFile::Parts{m_backend.files(), m_messages, m_backend.autostart(), m_scheduler,
                            m_alerts, m_general, *m_mainWindow, m_skins,
                            m_mainWindow->effectLabels()},
        settingsFolder(), exePath);

    m_mainWindow->installPage(QStringLiteral("general"),
                              new GeneralSettingsPage(m_general, *m_settings));

    QObject::connect(alerts, &AlertsPage::saveSettingsClicked, m_mainWindow.get(),
                     [this] { m_settings->saveAlertSettings(); });
    ShutDownSettingsPage* shutDownSettings = m_mainWindow->shutDownSettingsPage();
    QObject::connect(shutDownSettings, &ShutDownSettingsPage::saveActionClicked, m_mainWindow.get(),
                     [this] { m_settings->saveDefaultAction(); });
    QObject::connect(shutDownSettings, &ShutDownSettingsPage::saveTimeClicked, m_mainWindow.get(),
                     [this] { m_settings->saveDefaultTime(); });
    m_mainWindow->setCloseHandler([this] { runCloseSteps(); });
    runCreationSteps();
}

std::string Kelvane::settingsFolder() {
    SettingsPlaces places;
    places.executableFolder = QFileInfo(m_executablePath).absolutePath().toStdString();
    places.userFolder =
        userConfigFolder(qgetenv("XDG_CONFIG_HOME").toStdString(), qgetenv("HOME").toStdString());
    places.systemFolders = {KELVANE_INSTALL_BINDIR, "/usr/bin", "/usr/local/bin", "/bin"};
    return chooseSettingsFolder(m_backend.folders(), places);
}

const std::string& Kelvane::settingsFilePath() const {
    return m_settings->path();
}

void Kelvane::runCreationSteps() {
    m_mainWindow->showTrayIcon();
    m_scheduler.resetFromMinuteAtCreation();
    m_settings->loadAtStartup();
    m_scheduler.alignActionWithCheckedRadio();
}

void Kelvane::runCloseSteps() {
    m_settings->syncAutostartAtClose();
}

void Kelvane::createAlertWindow() {
    m_alertWindow = std::make_unique<AlertWindow>(m_warnings, m_mainWindow.get());
    m_warnings.setAlertWindow(m_alertWindow.get());
}

} // namespace kelvane
