#include "TForm1.h"

#include "EffectLabel.h"
#include "MainTimerPage.h"
#include "PageControl.h"
#include "ShutSettingsPage.h"
#include "SystemColors.h"

#include <QCloseEvent>
#include <QFrame>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace kelvane {

namespace {

const QColor clSkyBlue(166, 202, 240);

// A small clock face; the tray's picture until the image list is drawn.
QIcon trayPicture() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 255, 240));
    painter.setPen(QPen(QColor(0, 0, 128), 1.5));
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    painter.drawLine(QPointF(8, 8), QPointF(8, 4));
    painter.drawLine(QPointF(8, 8), QPointF(11, 9));
    return QIcon(pixmap);
}

} // namespace

TForm1::TForm1(Scheduler& scheduler, QWidget* parent)
    : QWidget(parent), m_scheduler(scheduler) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QString::fromLatin1(kDesignCaption));
    setFixedSize(480, 264);
    QPalette sky = palette();
    sky.setColor(QPalette::Window, clSkyBlue);
    setPalette(sky);
    setAutoFillBackground(true);

    m_pages = new PageControl(QStringLiteral("bsSkinPageControl1"), this);

    m_mainPage = new MainTimerPage(scheduler, m_pages);
    m_pages->addPage(m_mainPage, QStringLiteral("Main Timer"));

    auto* settingspanel = placeholderPage(QStringLiteral("settingspanel"));
    auto* pressets = new PageControl(QStringLiteral("pressets"), settingspanel);
    settingspanel->layout()->addWidget(pressets);
    m_shutSettings = new ShutSettingsPage(scheduler, pressets);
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

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_pages);

    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer1.setTimerType(Qt::PreciseTimer);
    m_timer1.setInterval(1000);
    connect(&m_timer1, &QTimer::timeout, this, [this] { m_scheduler.Timer1Timer(); });

    addEffectLabel(m_mainPage->act());
    addEffectLabel(m_mainPage->time());

    buildTray();
    m_scheduler.setView(this);
    if (m_scheduler.tickTimerEnabled())
        m_timer1.start();
}

TForm1::~TForm1() { m_scheduler.setView(nullptr); }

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

void TForm1::buildTray() {
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* start = m_trayMenu->addAction(QStringLiteral("Start Timer"));
    start->setObjectName(QStringLiteral("StartTimer1"));
    QAction* stop = m_trayMenu->addAction(QStringLiteral("Stop Timer"));
    stop->setObjectName(QStringLiteral("StopTimer1"));
    connect(start, &QAction::triggered, this,
            [this] { m_scheduler.start_countdown(StartFrom::Tray); });
    connect(stop, &QAction::triggered, this, [this] { m_scheduler.pause_countdown(); });

    m_tray = new QSystemTrayIcon(trayPicture(), this);
    m_tray->setObjectName(QStringLiteral("CoolTrayIcon1"));
    m_tray->setContextMenu(m_trayMenu);
    m_tray->setVisible(true);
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
        m_tray->setToolTip(QString::fromStdString(m_scheduler.trayHint()));
        break;
    case SchedulerOutput::ApplicationTitle:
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

void TForm1::closeMainWindow() { close(); }

WindowRect TForm1::normalRect() const {
    const QRect rect = isMinimized() ? normalGeometry() : frameGeometry();
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

void TForm1::setBounds(const WindowRect& bounds) {
    // The window has a fixed size; the stored rectangle places it (move() places the frame).
    move(bounds.left, bounds.top);
}

void TForm1::addEffectLabel(EffectLabel* label) {
    const QPalette& p = label->palette();
    label->setShadowColor(toQColor(0xFF000000u + 16, p)); // clBtnShadow
    label->setDarkColor(toQColor(0xFF000000u + 16, p));
    label->setLightColor(toQColor(0xFF000000u + 20, p)); // clBtnHighlight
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
    if (m_onClose)
        m_onClose();
    event->accept();
}

} // namespace kelvane
