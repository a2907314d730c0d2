#include "MainWindow.h"

#include "ClockPort.h"
#include "EffectLabel.h"
#include "GeneralSettings.h"
#include "MainTimerPage.h"
#include "MessageBoxPort.h"
#include "PageControl.h"
#include "ShutDownSettingsPage.h"
#include "SkinnedFrame.h"
#include "TrayIcon.h"
#include "UptimeText.h"
#include "WindowShell.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QMenu>
#include <QVBoxLayout>

namespace kelvane {

namespace {

const QColor clSkyBlue(166, 202, 240);

// MS Sans Serif 8 pt where the desktop has it, else the closest sans serif at 8 pt.
QFont msSansSerif8() {
    const QStringList families = QFontDatabase::families();
    for (const char* name : {"MS Sans Serif", "Microsoft Sans Serif", "Tahoma", "Verdana"}) {
        if (families.contains(QString::fromLatin1(name)))
            return QFont(QString::fromLatin1(name), 8);
    }
    QFont font(QStringLiteral("Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QAction* addItem(QMenu* menu, const char* name, const char* caption, const ImageList& images,
                 int picture) {
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    if (picture >= 0)
        action->setIcon(images.icon(picture));
    return action;
}

QMenu* addSubmenu(QMenu* menu, const char* name, const char* caption, const ImageList& images,
                  int picture) {
    QMenu* submenu = menu->addMenu(QString::fromLatin1(caption));
    submenu->setObjectName(QString::fromLatin1(name));
    submenu->menuAction()->setObjectName(QString::fromLatin1(name));
    if (picture >= 0)
        submenu->setIcon(images.icon(picture));
    return submenu;
}

} // namespace

MainWindow::MainWindow(const Parts& parts, QWidget* parent)
    : QWidget(parent)
    , m_scheduler(parts.scheduler)
    , m_general(parts.general)
    , m_messages(parts.messages)
    , m_tickCount(parts.tickCount) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QString::fromLatin1(kDesignCaption));
    setFont(msSansSerif8());
    QPalette sky = palette();
    sky.setColor(QPalette::Window, clSkyBlue);
    setPalette(sky);
    setAutoFillBackground(true);

    m_pages = new PageControl(QStringLiteral("bsSkinPageControl1"), this);

    m_mainPage = new MainTimerPage(m_scheduler, m_images, m_pages);
    m_pages->addPage(m_mainPage, QStringLiteral("Main Timer"));

    auto* shutDownSheet = placeholderPage(QStringLiteral("settingspanel"));
    auto* shutDownPages = new PageControl(QStringLiteral("pressets"), shutDownSheet);
    shutDownSheet->layout()->addWidget(shutDownPages);
    m_shutDownSettings = new ShutDownSettingsPage(m_scheduler, shutDownPages);
    shutDownPages->addPage(m_shutDownSettings, QStringLiteral("General Settings"));
    shutDownPages->addPage(placeholderPage(QStringLiteral("sknchanger")),
                           QStringLiteral("K.L.V Skin Changer"));
    m_pages->addPage(shutDownSheet, QStringLiteral("ShutDown Settings"));

    m_pages->addPage(placeholderPage(QStringLiteral("alerts")), QStringLiteral("Alerts"));

    auto* settingsSheet = placeholderPage(QStringLiteral("bsSkinTabSheet4"));
    auto* settingsPages = new PageControl(QStringLiteral("settingsTAB"), settingsSheet);
    settingsSheet->layout()->addWidget(settingsPages);
    settingsPages->addPage(placeholderPage(QStringLiteral("general")),
                           QStringLiteral("General Settings"));
    settingsPages->addPage(placeholderPage(QStringLiteral("fonts")),
                           QStringLiteral("Fonts Settings"));
    settingsPages->addPage(placeholderPage(QStringLiteral("systime")),
                           QStringLiteral("System time syncronizer"));
    m_pages->addPage(settingsSheet, QStringLiteral("Settings"));

    m_pages->addPage(placeholderPage(QStringLiteral("about")), QStringLiteral("About"));
    m_pages->setCurrentWidget(m_mainPage);

    // A page is entered when it comes to the front all the way out to the window.
    for (PageControl* control : {m_pages, shutDownPages, settingsPages}) {
        connect(control, &QTabWidget::currentChanged, this, [this, control](int index) {
            for (QWidget* page = control->widget(index); page;) {
                if (!isPageInFront(page))
                    return;
                emit pageEntered(page);
                auto* inner = page->findChild<PageControl*>();
                page = inner && inner->parentWidget() == page ? inner->currentWidget() : nullptr;
            }
        });
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_pages);
    setFixedSize(480, 264);

    m_effectLabels.addLabel(m_mainPage->actionLabel());
    m_effectLabels.addLabel(m_mainPage->countdownLabel());

    m_tray = new TrayIcon(m_images, this);
    m_tray->setObjectName(QStringLiteral("CoolTrayIcon1"));
    buildTrayMenu();
    m_tray->setPopupMenu(m_trayMenu);

    m_frame = new SkinnedFrame(this);
    m_frame->setObjectName(QStringLiteral("bsBusinessSkinForm1"));
    m_shell = new WindowShell(*this, *m_tray, this);
    m_shell->attachFrame(*m_frame);
    connect(m_frame, &SkinnedFrame::resized, this, &MainWindow::windowResized);
    // The icon shows again after a restore from the tray.
    connect(m_shell, &WindowShell::restoredFromTrayRaised, this,
            [this] { m_tray->setIconVisible(true); });
    connect(m_frame->closeAction(), &QAction::triggered, this, &MainWindow::close);
    // The skinned frame takes the tray icon: MinimizeToTray starts clear.
    m_shell->state().windowLoaded();
    m_general.setMinimizeToTrayHook([this](bool set) { m_shell->state().settingsLoaded(set); });

    m_scheduler.setView(this);
}

MainWindow::~MainWindow() {
    m_general.setMinimizeToTrayHook(nullptr);
    m_scheduler.setView(nullptr);
}

QWidget* MainWindow::placeholderPage(const QString& name) {
    auto* frame = new QFrame(this);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    return frame;
}

QWidget* MainWindow::page(const QString& name) const {
    if (objectName() == name)
        return const_cast<MainWindow*>(this);
    return findChild<QWidget*>(name);
}

void MainWindow::installPage(const QString& name, QWidget* content) {
    QWidget* target = page(name);
    if (!target || !target->layout())
        return;
    content->setParent(target);
    target->layout()->addWidget(content);
    if (auto* frame = qobject_cast<QFrame*>(target))
        frame->setFrameShape(QFrame::NoFrame);
}

void MainWindow::buildTrayMenu() {
    const ImageList& images = m_images;
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* start = addItem(m_trayMenu, "StartTimer1", "Start Timer", images, 4);
    QAction* stop = addItem(m_trayMenu, "StopTimer1", "Stop Timer", images, 3);
    QAction* restore = addItem(m_trayMenu, "Maximize1", "Restore", images, -1);
    QAction* toTray = addItem(m_trayMenu, "Minimize1", "Send to tray", images, -1);

    QMenu* show = addSubmenu(m_trayMenu, "Show2", "Show", images, -1);
    QAction* mainTimer = addItem(show, "MainTimer1", "Main Timer", images, 6);
    QMenu* shutDownSettings = addSubmenu(show, "ShutDownSettings1", "ShutDown Settings", images, 5);
    QAction* shutGeneral =
        addItem(shutDownSettings, "ShutDownSettings2", "General Settings", images, 0);
    QAction* skinChanger =
        addItem(shutDownSettings, "KLVSkinChanger1", "K.L.V Skin Changer", images, 9);
    QAction* alerts = addItem(show, "Alerts1", "Alerts", images, 2);
    QMenu* settings = addSubmenu(show, "Settings1", "Settings", images, 7);
    QAction* general = addItem(settings, "GeneralSettings1", "General Settings", images, 8);
    QAction* fonts = addItem(settings, "FontsSettings1", "Fonts Settings", images, 23);
    QAction* systemTime = addItem(settings, "SystemTime1", "System Time", images, 10);
    QAction* about = addItem(show, "About1", "About", images, 11);

    QAction* information =
        addItem(m_trayMenu, "ShowSystemInformation1", "General Information", images, 11);
    QAction* exit = addItem(m_trayMenu, "Exit1", "Exit", images, 14);
    exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    // Alt+X also acts while the window has the focus and the menu is closed.
    exit->setShortcutContext(Qt::WindowShortcut);
    addAction(exit);

    connect(start, &QAction::triggered, this,
            [this] { m_scheduler.startCountdown(StartFrom::Tray); });
    connect(stop, &QAction::triggered, this, [this] { m_scheduler.pauseCountdown(); });
    connect(restore, &QAction::triggered, this, &MainWindow::restoreWindow);
    connect(toTray, &QAction::triggered, this, &MainWindow::sendToTray);
    connect(mainTimer, &QAction::triggered, this, &MainWindow::showMainTimer);
    connect(shutGeneral, &QAction::triggered, this, &MainWindow::showShutDownSettings);
    connect(skinChanger, &QAction::triggered, this, &MainWindow::showSkinChanger);
    connect(alerts, &QAction::triggered, this, &MainWindow::showAlerts);
    connect(general, &QAction::triggered, this, &MainWindow::showGeneralSettings);
    connect(fonts, &QAction::triggered, this, &MainWindow::showFontsSettings);
    connect(systemTime, &QAction::triggered, this, &MainWindow::showSystemTime);
    connect(about, &QAction::triggered, this, &MainWindow::showAbout);
    connect(information, &QAction::triggered, this, &MainWindow::showUptime);
    connect(exit, &QAction::triggered, this, &MainWindow::exitProgram);
}

void MainWindow::showTrayIcon() {
    m_tray->setIconIndex(12);
    m_tray->setIconVisible(true);
    m_shell->state().windowCreated();
}

void MainWindow::restoreWindow() {
    m_shell->state().restore();
}
void MainWindow::sendToTray() {
    m_shell->state().sendToTray();
}
void MainWindow::exitProgram() {
    close();
}

void MainWindow::showPageAndWindow(const QString& name) {
    showPage(page(name));
    m_shell->state().restore();
}

void MainWindow::showMainTimer() {
    showPageAndWindow(QStringLiteral("Main"));
}
void MainWindow::showShutDownSettings() {
    showPageAndWindow(QStringLiteral("ShutSettings"));
}
void MainWindow::showSkinChanger() {
    showPage(page(QStringLiteral("sknchanger")));
    m_shell->state().skinChangerItem();
}
void MainWindow::showAlerts() {
    showPageAndWindow(QStringLiteral("alerts"));
}
void MainWindow::showGeneralSettings() {
    showPageAndWindow(QStringLiteral("general"));
}
void MainWindow::showFontsSettings() {
    showPageAndWindow(QStringLiteral("fonts"));
}
void MainWindow::showSystemTime() {
    showPageAndWindow(QStringLiteral("systime"));
}
void MainWindow::showAbout() {
    showPageAndWindow(QStringLiteral("about"));
}

void MainWindow::showUptime() {
    m_messages.skinnedMessage(uptimeText(m_tickCount.tickCount()), MessageType::Information);
}

void MainWindow::windowResized() {
    m_shell->state().formResize(m_general.trayWhenMinimized());
}

void MainWindow::showCountdown(const std::string& text) {
    m_mainPage->showCountdown(text);
}

void MainWindow::showActionCaption(const std::string& text) {
    m_mainPage->showActionCaption(text);
}

void MainWindow::showTimeGroupCaption(const std::string& text) {
    m_shutDownSettings->showTimeGroupCaption(text);
}

void MainWindow::showTrayHint(const std::string& text) {
    m_tray->setHint(QString::fromStdString(text));
}

void MainWindow::showApplicationTitle(const std::string& text) {
    // The taskbar entry's own text where the window system keeps one (the icon name).
    setWindowIconText(QString::fromStdString(text));
    emit applicationTitleChanged(applicationTitle());
}

void MainWindow::showWindowCaption(const std::string& text) {
    m_frame->setCaption(QString::fromStdString(text));
}

void MainWindow::showCheckedAction(PowerAction action) {
    m_shutDownSettings->showCheckedAction(action);
}

void MainWindow::showMainPageIfSettingsShowing() {
    if (m_pages->currentWidget() == page(QStringLiteral("settingspanel")))
        showPage(m_mainPage);
}

void MainWindow::closeMainWindow() {
    close();
}

WindowRect MainWindow::normalRect() const {
    const QRect rect = isMinimized() ? normalGeometry() : frameGeometry();
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

void MainWindow::setBounds(const WindowRect& bounds) {
    // The window keeps its fixed size; the stored rectangle places it (move() places the
    // frame).
    move(bounds.left, bounds.top);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!m_shell->isClosing() && m_onClose) {
        // A failure here (the login entry cannot be written) is reported; the program
        // still ends, as the user asked.
        try {
            m_onClose();
        } catch (const std::exception& error) {
            m_messages.plainMessage(error.what(), MessageType::Error);
        }
    }
    if (!m_shell->closeRequested()) {
        event->ignore(); // the window grows out of its centre first, then closes itself
        return;
    }
    event->accept();
    // The program is ending; its icon must not offer commands meanwhile.
    m_tray->setIconVisible(false);
    if (m_onEnd)
        m_onEnd();
    else
        QCoreApplication::quit();
}

} // namespace kelvane
