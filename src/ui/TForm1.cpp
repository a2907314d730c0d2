#include "TForm1.h"

#include "BusinessSkinForm.h"
#include "ClockPort.h"
#include "EffectLabel.h"
#include "GeneralSettings.h"
#include "MainTimerPage.h"
#include "MessageBoxPort.h"
#include "PageControl.h"
#include "ShutSettingsPage.h"
#include "SystemColors.h"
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
constexpr ColorValue clBtnShadow = 0xFF000000u + 16;
constexpr ColorValue clBtnHighlight = 0xFF000000u + 20;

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

TForm1::TForm1(const Parts& parts, QWidget* parent)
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

    m_mainPage = new MainTimerPage(m_scheduler, ImageList1, m_pages);
    m_pages->addPage(m_mainPage, QStringLiteral("Main Timer"));

    auto* settingspanel = placeholderPage(QStringLiteral("settingspanel"));
    auto* pressets = new PageControl(QStringLiteral("pressets"), settingspanel);
    settingspanel->layout()->addWidget(pressets);
    m_shutSettings = new ShutSettingsPage(m_scheduler, pressets);
    pressets->addPage(m_shutSettings, QStringLiteral("General Settings"));
    pressets->addPage(placeholderPage(QStringLiteral("sknchanger")),
                      QStringLiteral("K.L.V Skin Changer"));
    m_pages->addPage(settingspanel, QStringLiteral("ShutDown Settings"));

    m_pages->addPage(placeholderPage(QStringLiteral("alerts")), QStringLiteral("Alerts"));

    auto* settingsSheet = placeholderPage(QStringLiteral("bsSkinTabSheet4"));
    auto* settingsTAB = new PageControl(QStringLiteral("settingsTAB"), settingsSheet);
    settingsSheet->layout()->addWidget(settingsTAB);
    settingsTAB->addPage(placeholderPage(QStringLiteral("general")),
                         QStringLiteral("General Settings"));
    settingsTAB->addPage(placeholderPage(QStringLiteral("fonts")),
                         QStringLiteral("Fonts Settings"));
    settingsTAB->addPage(placeholderPage(QStringLiteral("systime")),
                         QStringLiteral("System time syncronizer"));
    m_pages->addPage(settingsSheet, QStringLiteral("Settings"));

    m_pages->addPage(placeholderPage(QStringLiteral("about")), QStringLiteral("About"));
    m_pages->setCurrentWidget(m_mainPage);

    // A page is entered when it comes to the front all the way out to the window.
    for (PageControl* control : {m_pages, pressets, settingsTAB}) {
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

    addEffectLabel(m_mainPage->act());
    addEffectLabel(m_mainPage->time());

    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer1.setTimerType(Qt::PreciseTimer);
    m_timer1.setInterval(1000);
    connect(&m_timer1, &QTimer::timeout, this, [this] { m_scheduler.Timer1Timer(); });

    m_tray = new TrayIcon(ImageList1, this);
    m_tray->setObjectName(QStringLiteral("CoolTrayIcon1"));
    buildTrayMenu();
    m_tray->setPopupMenu(m_trayMenu);

    m_frame = new BusinessSkinForm(this);
    m_frame->setObjectName(QStringLiteral("bsBusinessSkinForm1"));
    m_shell = new WindowShell(*this, *m_tray, this);
    m_shell->attachFrame(*m_frame);
    connect(m_frame, &BusinessSkinForm::resized, this, &TForm1::FormResize);
    connect(m_shell, &WindowShell::restoredFromTrayRaised, this,
            &TForm1::bsBusinessSkinForm1RestoreFromTray);
    connect(m_frame->closeAction(), &QAction::triggered, this, &TForm1::close);
    // The skinned frame takes the tray icon: MinimizeToTray starts clear.
    m_shell->state().windowLoaded();
    m_general.setMinimizeToTrayHook([this](bool set) { m_shell->state().settingsLoaded(set); });

    m_scheduler.setView(this);
    setWindowIconText(applicationTitle());
    if (m_scheduler.tickTimerEnabled())
        m_timer1.start();
}

TForm1::~TForm1() {
    m_general.setMinimizeToTrayHook(nullptr);
    m_scheduler.setView(nullptr);
}

QWidget* TForm1::placeholderPage(const QString& name) {
    auto* frame = new QFrame(this);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    return frame;
}

QWidget* TForm1::page(const QString& name) const {
    if (objectName() == name)
        return const_cast<TForm1*>(this);
    return findChild<QWidget*>(name);
}

void TForm1::installPage(const QString& name, QWidget* content) {
    QWidget* target = page(name);
    if (!target || !target->layout())
        return;
    content->setParent(target);
    target->layout()->addWidget(content);
    if (auto* frame = qobject_cast<QFrame*>(target))
        frame->setFrameShape(QFrame::NoFrame);
}

void TForm1::buildTrayMenu() {
    const ImageList& images = ImageList1;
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
            [this] { m_scheduler.start_countdown(StartFrom::Tray); });
    connect(stop, &QAction::triggered, this, [this] { m_scheduler.pause_countdown(); });
    connect(restore, &QAction::triggered, this, &TForm1::Maximize1Click);
    connect(toTray, &QAction::triggered, this, &TForm1::Minimize1Click);
    connect(mainTimer, &QAction::triggered, this, &TForm1::MainTimer1Click);
    connect(shutGeneral, &QAction::triggered, this, &TForm1::ShutDownSettings2Click);
    connect(skinChanger, &QAction::triggered, this, &TForm1::KLVSkinChanger1Click);
    connect(alerts, &QAction::triggered, this, &TForm1::Alerts1Click);
    connect(general, &QAction::triggered, this, &TForm1::GeneralSettings1Click);
    connect(fonts, &QAction::triggered, this, &TForm1::FontsSettings1Click);
    connect(systemTime, &QAction::triggered, this, &TForm1::Systemtime1Click);
    connect(about, &QAction::triggered, this, &TForm1::About1Click);
    connect(information, &QAction::triggered, this, &TForm1::ShowSystemInformation1Click);
    connect(exit, &QAction::triggered, this, &TForm1::Exit1Click);
}

void TForm1::showTrayIcon() {
    m_tray->setIconIndex(12);
    m_tray->setIconVisible(true);
    m_shell->state().windowCreated();
}

void TForm1::Maximize1Click() {
    m_shell->state().restore();
}
void TForm1::Minimize1Click() {
    m_shell->state().sendToTray();
}
void TForm1::Exit1Click() {
    close();
}

void TForm1::showPageAndWindow(const QString& name) {
    showPage(page(name));
    m_shell->state().restore();
}

void TForm1::MainTimer1Click() {
    showPageAndWindow(QStringLiteral("Main"));
}
void TForm1::ShutDownSettings2Click() {
    showPageAndWindow(QStringLiteral("ShutSettings"));
}
void TForm1::KLVSkinChanger1Click() {
    showPage(page(QStringLiteral("sknchanger")));
    m_shell->state().skinChangerItem();
}
void TForm1::Alerts1Click() {
    showPageAndWindow(QStringLiteral("alerts"));
}
void TForm1::GeneralSettings1Click() {
    showPageAndWindow(QStringLiteral("general"));
}
void TForm1::FontsSettings1Click() {
    showPageAndWindow(QStringLiteral("fonts"));
}
void TForm1::Systemtime1Click() {
    showPageAndWindow(QStringLiteral("systime"));
}
void TForm1::About1Click() {
    showPageAndWindow(QStringLiteral("about"));
}

void TForm1::ShowSystemInformation1Click() {
    m_messages.messageD(uptime_text(m_tickCount.tickCount()), MessageType::Information);
}

void TForm1::FormResize() {
    m_shell->state().formResize(m_general.traywhenminimized());
}

void TForm1::bsBusinessSkinForm1RestoreFromTray() {
    m_tray->setIconVisible(true);
}

QString TForm1::applicationTitle() const {
    return QString::fromStdString(m_scheduler.applicationTitle());
}

void TForm1::outputChanged(SchedulerOutput output) {
    switch (output) {
    case SchedulerOutput::TimeLabel:
        m_mainPage->showTimeText();
        break;
    case SchedulerOutput::ActCaption:
        m_mainPage->showActCaption();
        break;
    case SchedulerOutput::TimegrpCaption:
        m_shutSettings->showTimegrpCaption();
        break;
    case SchedulerOutput::TrayHint:
        m_tray->setHint(QString::fromStdString(m_scheduler.trayHint()));
        break;
    case SchedulerOutput::ApplicationTitle:
        // The taskbar entry's own text where the window system keeps one (the icon name).
        setWindowIconText(applicationTitle());
        emit applicationTitleChanged(applicationTitle());
        break;
    case SchedulerOutput::WindowCaption:
        setWindowTitle(QString::fromStdString(m_scheduler.windowCaption()));
        break;
    case SchedulerOutput::CheckedAction:
        m_shutSettings->showCheckedAction();
        break;
    case SchedulerOutput::TickTimer:
        if (m_scheduler.tickTimerEnabled())
            m_timer1.start();
        else
            m_timer1.stop();
        break;
    }
}

void TForm1::showMainPageIfSettingsShowing() {
    if (m_pages->currentWidget() == page(QStringLiteral("settingspanel")))
        showPage(m_mainPage);
}

void TForm1::closeMainWindow() {
    close();
}

WindowRect TForm1::normalRect() const {
    const QRect rect = isMinimized() ? normalGeometry() : frameGeometry();
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

void TForm1::setBounds(const WindowRect& bounds) {
    // The window keeps its fixed size; the stored rectangle places it (move() places the
    // frame).
    move(bounds.left, bounds.top);
}

void TForm1::addEffectLabel(EffectLabel* label) {
    const QPalette& p = label->palette();
    label->setShadowColor(toQColor(clBtnShadow, p));
    label->setDarkColor(toQColor(clBtnShadow, p));
    label->setLightColor(toQColor(clBtnHighlight, p));
    m_effectLabels.push_back(label);
}

void TForm1::setEffect(EffectType effect) {
    const auto look = effect == EffectType::None     ? EffectLabel::Effect::None
                      : effect == EffectType::Shadow ? EffectLabel::Effect::Shadow
                                                     : EffectLabel::Effect::Extrude;
    for (EffectLabel* label : m_effectLabels)
        label->setEffect(look);
}

void TForm1::setFontColor(ColorValue color) {
    for (EffectLabel* label : m_effectLabels)
        label->setFontColor(toQColor(color, label->palette()));
}

void TForm1::setNearColor(ColorValue color) {
    for (EffectLabel* label : m_effectLabels)
        label->setNearColor(toQColor(color, label->palette()));
}

void TForm1::setFarColor(ColorValue color) {
    for (EffectLabel* label : m_effectLabels)
        label->setFarColor(toQColor(color, label->palette()));
}

void TForm1::setDepth(int depth) {
    for (EffectLabel* label : m_effectLabels)
        label->setDepth(depth);
}

void TForm1::closeEvent(QCloseEvent* event) {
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
    QCoreApplication::quit();
}

} // namespace kelvane
