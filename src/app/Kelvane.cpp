#include "Kelvane.h"

#include "AboutPage.h"
#include "AlertsPage.h"
#include "Backend.h"
#include "GeneralSettingsPage.h"
#include "OnlineDetector.h"
#include "SettingsFile.h"
#include "ShutSettingsPage.h"
#include "SystemTimePage.h"
#include "TForm1.h"
#include "alerter.h"

#include <QFileInfo>

namespace kelvane {

Kelvane::Kelvane(Backend& backend, QString executablePath)
    : m_backend(backend)
    , m_executablePath(std::move(executablePath))
    , m_messages([this] { return static_cast<QWidget*>(m_form.get()); })
    , m_fileDialog([this] { return static_cast<QWidget*>(m_form.get()); })
    , m_power(backend.power(), m_messages)
    , m_scheduler(m_power, backend.sound(), m_alerts)
    , m_warnings(backend.sound(), backend.speech(), m_messages, m_fileDialog, m_alerts,
                 m_scheduler) {
    m_scheduler.setWarnings(&m_warnings);
    // A sentence spoken by the voice preview holds the countdown as the tick's own does.
    m_scheduler.setTickHold([this] { return m_warnings.speaking(); });
}

Kelvane::~Kelvane() {
    m_warnings.setAlertWindow(nullptr);
    m_alert.reset();
    m_settings.reset();
    m_form.reset();
    m_detector.reset();
}

void Kelvane::setApplicationTitle(const QString& title) {
    m_scheduler.setApplicationTitle(title.toStdString());
}

void Kelvane::createMainWindow() {
    m_detector = std::make_unique<OnlineDetector>(m_backend.hosts(), m_backend.remoteAccess());
    m_form = std::make_unique<TForm1>(
        TForm1::Parts{m_scheduler, m_general, m_messages, m_backend.tickCount()});
    auto* alerts = new AlertsPage(m_alerts, m_warnings);
    m_form->installPage(QStringLiteral("alerts"), alerts);
    // The synchroniser's creation sets its countdown to 30.
    auto* systime = new SystemTimePage(m_backend.clock(), m_detector->detector(), m_messages);
    m_form->installPage(QStringLiteral("systime"), systime);
    QWidget* systimeSheet = m_form->page(QStringLiteral("systime"));
    QObject::connect(m_form.get(), &TForm1::pageEntered, systime,
                     [systime, systimeSheet](QWidget* page) {
                         if (page == systimeSheet)
                             systime->bsSkinTabSheet10Enter();
                     });
    m_form->installPage(QStringLiteral("about"), new AboutPage(m_form->imageList()));

    const std::string exePath = m_executablePath.toStdString();
    const std::string exeDir = QFileInfo(m_executablePath).absolutePath().toStdString() + "/";
    m_settings = std::make_unique<SettingsFile>(
        SettingsFile::Parts{m_backend.files(), m_messages, m_backend.autostart(), m_scheduler,
                            m_alerts, m_general, *m_form, m_skins, *m_form},
        exeDir, exePath);

    m_form->installPage(QStringLiteral("general"), new GeneralSettingsPage(m_general, *m_settings));

    QObject::connect(alerts, &AlertsPage::saveSettingsClicked, m_form.get(),
                     [this] { m_settings->ElPopupButton2Click(); });
    ShutSettingsPage* shutSettings = m_form->shutSettingsPage();
    QObject::connect(shutSettings, &ShutSettingsPage::saveActionClicked, m_form.get(),
                     [this] { m_settings->bsSkinButton1Click(); });
    QObject::connect(shutSettings, &ShutSettingsPage::saveTimeClicked, m_form.get(),
                     [this] { m_settings->bsSkinButton2Click(); });
    m_form->setCloseHandler([this] { FormClose(); });
    FormCreate();
}

void Kelvane::FormCreate() {
    m_form->showTrayIcon();
    m_scheduler.resetFromMinuteAtCreation();
    m_settings->FormCreate();
    m_scheduler.alignActionWithCheckedRadio();
}

void Kelvane::FormClose() {
    m_settings->FormClose();
}

void Kelvane::createAlertWindow() {
    m_alert = std::make_unique<TForm3>(m_warnings, m_form.get());
    m_warnings.setAlertWindow(m_alert.get());
}

} // namespace kelvane
