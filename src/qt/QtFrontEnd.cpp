#include "QtFrontEnd.h"

#include "AboutPage.h"
#include "AlertWindow.h"
#include "AlertsPage.h"
#include "Backend.h"
#include "EffectLabel.h"
#include "FontsSettingsPage.h"
#include "GeneralSettingsPage.h"
#include "KelvaneApplication.h"
#include "MainWindow.h"
#include "Program.h"
#include "SettingsFile.h"
#include "ShutDownSettingsPage.h"
#include "SkinChangerPage.h"
#include "SystemTimePage.h"
#include "WhenPage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLayout>
#include <QMessageBox>
#include <QtGlobal>

namespace kelvane {

QtFrontEnd::QtFrontEnd()
    : m_messages([this] { return static_cast<QWidget*>(m_mainWindow.get()); })
    , m_fileDialog([this] { return static_cast<QWidget*>(m_mainWindow.get()); }) {
    m_messages.setSkin([this](QMessageBox& box) { m_skins.styleMessageBox(box); });
}

QtFrontEnd::~QtFrontEnd() {
    releaseWindows();
}

void QtFrontEnd::releaseWindows() {
    m_alertWindow.reset();
    m_alertsPage = nullptr;
    m_mainWindow.reset();
}

SettingsPlaces QtFrontEnd::settingsPlaces(const std::string& executablePath) {
    SettingsPlaces places;
    places.executableFolder =
        QFileInfo(QString::fromStdString(executablePath)).absolutePath().toStdString();
    places.userFolder =
        userConfigFolder(qgetenv("XDG_CONFIG_HOME").toStdString(), qgetenv("HOME").toStdString());
    places.systemFolders = {KELVANE_INSTALL_BINDIR, "/usr/bin", "/usr/local/bin", "/bin"};
    return places;
}

MainWindowView& QtFrontEnd::buildMainWindow(Program& program) {
    m_mainWindow = std::make_unique<MainWindow>(MainWindow::Parts{
        program.scheduler(), program.general(), m_messages, program.backend().tickCount()});
    MainWindow& window = *m_mainWindow;
    window.installPage(Page::Alerts,
                       m_alertsPage = new AlertsPage(program.alerts(), program.warnings()));
    window.installPage(Page::SystemTime, new SystemTimePage(program.timeSync()));
    window.installPage(Page::About, new AboutPage(window.imageList()));
    auto* when = new WhenPage(program.triggers().chosen(), program.backend().processes());
    window.installPage(Page::When, when);
    QObject::connect(&window, &MainWindow::pageEntered, &window, [&program, when](Page page) {
        program.pageEntered(page);
        if (page == Page::When)
            when->showChosen();
    });
    window.setCloseHandler([&program] { program.closeSteps(); });
    window.setEndHandler([&program] { program.windowClosed(); });
    // The built-in skin is current from the window's load; the settings load then applies
    // the saved one, before the window is first shown.
    m_skins.attachWindow(&window, SkinnedWindow::Main);
    return window;
}

void QtFrontEnd::buildSettingsPages(Program& program) {
    MainWindow& window = *m_mainWindow;
    SettingsFile& settings = program.settings();
    window.installPage(Page::General, new GeneralSettingsPage(program.general(), settings));
    auto* fonts = new FontsSettingsPage(program.fonts(), settings);
    window.installPage(Page::Fonts, fonts);
    // The font example takes every loaded look with `act` and `time`.
    window.effectLabels().addLabel(fonts->exampleLabel());
    // The skin list is made now, from the working directory of this moment.
    window.installPage(Page::SkinChanger, new SkinChangerPage(m_skins, settings, m_messages));

    QObject::connect(m_alertsPage, &AlertsPage::saveSettingsClicked, &window,
                     [&settings] { settings.saveAlertSettings(); });
    ShutDownSettingsPage* shutDownSettings = window.shutDownSettingsPage();
    QObject::connect(shutDownSettings, &ShutDownSettingsPage::saveActionClicked, &window,
                     [&settings] { settings.saveDefaultAction(); });
    QObject::connect(shutDownSettings, &ShutDownSettingsPage::saveTimeClicked, &window,
                     [&settings] { settings.saveDefaultTime(); });
    // The style and the layout of every page, which the first show would work out.
    window.ensurePolished();
    if (QLayout* layout = window.layout())
        layout->activate();
}

AlertView& QtFrontEnd::buildAlertWindow(Program& program) {
    m_alertWindow = std::make_unique<AlertWindow>(program.warnings(), m_mainWindow.get());
    Scheduler& scheduler = program.scheduler();
    QObject::connect(m_alertWindow.get(), &AlertWindow::cancelTimerClicked, m_alertWindow.get(),
                     [&scheduler] { scheduler.cancelTimer(); });
    m_skins.attachWindow(m_alertWindow.get(), SkinnedWindow::Alert);
    return *m_alertWindow;
}

void QtFrontEnd::showError(const std::string& message) {
    KelvaneApplication::showException(QString::fromStdString(message));
}

void QtFrontEnd::quit() {
    QCoreApplication::quit();
}

} // namespace kelvane
