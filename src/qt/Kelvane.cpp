#include "Kelvane.h"

#include "AboutPage.h"
#include "AlertWindow.h"
#include "AlertsPage.h"
#include "Backend.h"
#include "EffectLabel.h"
#include "FontsSettingsPage.h"
#include "GeneralSettingsPage.h"
#include "KelvaneApplication.h"
#include "MainWindow.h"
#include "ModuleLoader.h"
#include "NextClockTime.h"
#include "OnlineDetector.h"
#include "PowerPort.h"
#include "SettingsFile.h"
#include "SettingsLocation.h"
#include "ShutDownSettingsPage.h"
#include "SkinChangerPage.h"
#include "SystemTimePage.h"
#include "TimeSync.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLayout>
#include <QMessageBox>
#include <QtGlobal>

namespace kelvane {

namespace {

// The network module's socket (kelvane-network); nullptr, with a warning on the log, when the
// module cannot be loaded.
std::unique_ptr<DatagramSocket> socketFromModule() {
    using CreateSocket = DatagramSocket* (*)();
    QString error;
    const auto create = reinterpret_cast<CreateSocket>(
        ModuleLoader::resolve(ModuleLoader::kTimeServerSocket, &error));
    if (!create) {
        qWarning("kelvane: no time server socket: %s", qPrintable(error));
        return nullptr;
    }
    return std::unique_ptr<DatagramSocket>(create());
}

} // namespace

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
    , m_scheduler(m_power, backend.sound(), backend.keepAwake(), m_alerts, backend.timers())
    , m_warnings(backend.sound(), backend.speech(), m_messages, m_fileDialog, m_alerts)
    , m_windowHooks(std::make_unique<WindowHooks>(*this))
    , m_commands(m_scheduler, *m_windowHooks)
    , m_timeServerSocket(&socketFromModule) {
    m_scheduler.setWarnings(&m_warnings);
    m_messages.setSkin([this](QMessageBox& box) { m_skins.styleMessageBox(box); });
}

Kelvane::~Kelvane() {
    m_warnings.setAlertWindow(nullptr);
    m_alertWindow.reset();
    m_settings.reset();
    m_mainWindow.reset();
    m_timeSync.reset();
    m_detector.reset();
}

void Kelvane::setApplicationTitle(const QString& title) {
    m_scheduler.setApplicationTitle(title.toStdString());
}

void Kelvane::prepareWindows() {
    if (m_mainWindow)
        return;
    m_detector = std::make_unique<OnlineDetector>(m_backend.hosts(), m_backend.remoteAccess(),
                                                  m_backend.timers(), m_lookups);
    // It polls from the window's creation.
    m_detector->setEnabled(false);
    // What a tick threw goes to the application's display. The detector goes on polling behind
    // the box; a failure every second would stack a box every second, so one at a time.
    m_detector->setExceptionDisplay([this](const std::string& message) {
        if (m_showingDetectorFailure)
            return;
        m_showingDetectorFailure = true;
        KelvaneApplication::showException(QString::fromStdString(message));
        m_showingDetectorFailure = false;
    });
    m_mainWindow = std::make_unique<MainWindow>(
        MainWindow::Parts{m_scheduler, m_general, m_messages, m_backend.tickCount()});
    auto* alerts = new AlertsPage(m_alerts, m_warnings);
    m_mainWindow->installPage(QStringLiteral("alerts"), alerts);
    // The synchroniser's creation sets its countdown to 30.
    m_timeSync = std::make_unique<TimeSync>(m_timeServerSocket, m_backend.clock(), *m_detector,
                                            m_messages, m_backend.timers());
    m_mainWindow->installPage(QStringLiteral("systime"), new SystemTimePage(*m_timeSync));
    QWidget* systimeSheet = m_mainWindow->page(QStringLiteral("systime"));
    QObject::connect(m_mainWindow.get(), &MainWindow::pageEntered, m_mainWindow.get(),
                     [this, systimeSheet](QWidget* page) {
                         if (page == systimeSheet)
                             m_timeSync->syncPageEntered();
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
    auto* fonts = new FontsSettingsPage(m_fonts, *m_settings);
    m_mainWindow->installPage(QStringLiteral("fonts"), fonts);
    // The font example takes every loaded look with `act` and `time`.
    m_mainWindow->effectLabels().addLabel(fonts->exampleLabel());
    // The skin list is made now, from the working directory of this moment.
    m_mainWindow->installPage(QStringLiteral("sknchanger"),
                              new SkinChangerPage(m_skins, *m_settings, m_messages));

    QObject::connect(alerts, &AlertsPage::saveSettingsClicked, m_mainWindow.get(),
                     [this] { m_settings->saveAlertSettings(); });
    ShutDownSettingsPage* shutDownSettings = m_mainWindow->shutDownSettingsPage();
    QObject::connect(shutDownSettings, &ShutDownSettingsPage::saveActionClicked, m_mainWindow.get(),
                     [this] { m_settings->saveDefaultAction(); });
    QObject::connect(shutDownSettings, &ShutDownSettingsPage::saveTimeClicked, m_mainWindow.get(),
                     [this] { m_settings->saveDefaultTime(); });
    m_mainWindow->setCloseHandler([this] { runCloseSteps(); });
    // The built-in skin is current from the window's load; the settings load then applies
    // the saved one, before the window is first shown.
    m_skins.attachWindow(m_mainWindow.get(), SkinnedWindow::Main);
    // A log off asked for just before (the countdown's, or a quick one) is still on its way
    // to the desktop: it must not end with the program.
    m_mainWindow->setEndHandler([this] {
        m_backend.power().afterPendingRequests(kEndWaitMs, [] { QCoreApplication::quit(); });
    });
    // The style and the layout of every page, which the first show would work out.
    m_mainWindow->ensurePolished();
    if (QLayout* layout = m_mainWindow->layout())
        layout->activate();
}

void Kelvane::createMainWindow() {
    prepareWindows();
    // The tick first: its work takes longer than the start of a poll, so the poll, due a
    // moment later, is run in the same wake-up.
    m_scheduler.restartIdleTick();
    m_detector->setEnabled(true);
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
    // The Fonts Settings page's colour lists are filled once the look is loaded: the example
    // takes the page's colours.
    m_fonts.fillColorLists();
    m_scheduler.alignActionWithCheckedRadio();
}

void Kelvane::runCloseSteps() {
    // Before the close animation, while which the event loop runs on: no tick may perform the
    // action, open the alert window or start a sound any more.
    m_scheduler.stopForExit();
    m_timeSync->stopForExit();
    m_detector->setEnabled(false);
    m_settings->syncAutostartAtClose();
}

void Kelvane::createAlertWindow() {
    m_alertWindow = std::make_unique<AlertWindow>(m_warnings, m_mainWindow.get());
    QObject::connect(m_alertWindow.get(), &AlertWindow::cancelTimerClicked, m_alertWindow.get(),
                     [this] { m_scheduler.cancelTimer(); });
    m_skins.attachWindow(m_alertWindow.get(), SkinnedWindow::Alert);
    m_warnings.setAlertWindow(m_alertWindow.get());
}

} // namespace kelvane
