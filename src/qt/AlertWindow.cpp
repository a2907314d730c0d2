#include "AlertWindow.h"

#include "Warnings.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

namespace kelvane {

namespace {

constexpr int kPictureSize = 33;

// An alarm clock: two bells, a red case, a white face and hands at ten to two.
QPixmap alarmClockPicture() {
    QPixmap pixmap(kPictureSize, kPictureSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor dark(0x40, 0x10, 0x10);
    p.setPen(QPen(dark, 1.2));
    p.setBrush(QColor(0xd0, 0xa0, 0x20));
    p.drawChord(QRectF(1.5, 1.5, 12, 12), 30 * 16, 180 * 16);
    p.drawChord(QRectF(19.5, 1.5, 12, 12), -30 * 16, 180 * 16);
    p.setPen(QPen(dark, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 27), QPointF(6, 31));
    p.drawLine(QPointF(24, 27), QPointF(27, 31));
    p.setPen(QPen(dark, 1.2));
    p.setBrush(QColor(0xc8, 0x20, 0x20));
    p.drawEllipse(QRectF(4.5, 5.5, 24, 24));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(7.5, 8.5, 18, 18));
    const QPointF centre(16.5, 17.5);
    p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, QPointF(12.0, 13.5));
    p.drawLine(centre, QPointF(21.5, 12.0));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc8, 0x20, 0x20));
    p.drawEllipse(centre, 1.3, 1.3);
    return pixmap;
}

QPushButton* makeButton(const QString& name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAccessibleName(text);
    button->setAutoDefault(false);
    button->setFixedSize(105, 33);
    return button;
}

// No accessible name of its own: a screen reader reads the label's current text.
QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

AlertWindow::AlertWindow(Warnings& warnings, QWidget* mainWindow)
    : QWidget(nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_warnings(warnings)
    , m_mainWindow(mainWindow) {
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("Alert !"));
    setAccessibleName(windowTitle());
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(399, 160);

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setFrameShape(QFrame::StyledPanel);
    m_panel->setFrameShadow(QFrame::Raised);
    m_panel->setGeometry(8, 8, 383, 96);

    m_picture = new QLabel(m_panel);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setPixmap(picture());
    m_picture->setGeometry(10, 10, kPictureSize, kPictureSize);
    m_picture->setAccessibleName(QStringLiteral("Alert"));

    m_warningLine = makeLabel(QStringLiteral("sec"), QString(), m_panel);
    m_warningLine->move(54, 18);

    m_hintLine = makeLabel(
        QStringLiteral("bsSkinLabel2"),
        QStringLiteral("Press CANCEL to abort or IGNORE to to close this window"), m_panel);
    m_hintLine->setWordWrap(true);
    m_hintLine->setGeometry(10, 52, 363, 36);

    m_cancelButton =
        makeButton(QStringLiteral("ElPopupButton1"), QStringLiteral("CANCEL TIMER"), this);
    m_cancelButton->move(82, 116);
    m_ignoreButton =
        makeButton(QStringLiteral("ElPopupButton2"), QStringLiteral("IGNORE WARNING"), this);
    m_ignoreButton->move(211, 116);

    connect(m_cancelButton, &QPushButton::clicked, this, &AlertWindow::cancelTimerClicked);
    connect(m_ignoreButton, &QPushButton::clicked, this, [this] { m_warnings.ignoreWarning(); });

    applyDefaultLook();
}

QPixmap AlertWindow::picture() {
    return alarmClockPicture();
}

void AlertWindow::applyDefaultLook() {
    // Pixel sizes: the window keeps its size whatever the screen's font scaling.
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);
    setStyleSheet(QStringLiteral("#Panel1 { background: #fff6d5; border: 1px solid #b08a2e; }"
                                 "#sec { color: #7a0000; font-weight: bold; font-size: 12px; }"
                                 "#bsSkinLabel2 { color: #202020; }"));
    m_warningLine->adjustSize();
}

void AlertWindow::showOrBringToFront() {
    if (!isVisible()) {
        centreOnMainWindow();
        // A dialog of the main window while that shows; standing alone while it is hidden
        // in the tray (a hidden parent would take the dialog out of sight with it).
        const bool parentShows = m_mainWindow && m_mainWindow->isVisible() &&
                                 !m_mainWindow->isMinimized() && m_mainWindow->windowHandle();
        winId(); // the native window, to be told its parent before it maps
        windowHandle()->setTransientParent(parentShows ? m_mainWindow->windowHandle() : nullptr);
        show();
    }
    raise();
    activateWindow();
}

void AlertWindow::setWarningLine(const std::string& line) {
    const QString text = QString::fromStdString(line);
    m_warningLine->setText(text);
    m_warningLine->adjustSize();
}

void AlertWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restoring a minimised window is no new showing.
    if (!event->spontaneous())
        m_warnings.alertWindowShown();
}

void AlertWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Minimising is no hiding.
    if (!event->spontaneous())
        m_warnings.alertWindowHidden();
}

void AlertWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The frame arrives a little after the window maps (the main window may have none to
    // borrow, being skinned): centre again on the real one.
    if (m_checkFrame && windowHandle() && !windowHandle()->frameMargins().isNull() &&
        windowHandle()->frameMargins() != m_assumedMargins) {
        m_checkFrame = false;
        centreOnMainWindow();
        m_checkFrame = false;
    }
}

void AlertWindow::centreOnMainWindow() {
    QRect around;
    if (m_mainWindow)
        around = m_mainWindow->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        around = screen->availableGeometry();
    else
        return;
    // A window that has not been shown yet has no frame to measure; the window manager's
    // frame around the main window is the best guess for it.
    QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (margins.isNull() && m_mainWindow && m_mainWindow->windowHandle())
        margins = m_mainWindow->windowHandle()->frameMargins();
    m_assumedMargins = margins;
    m_checkFrame = true;
    const QSize frame = size().grownBy(margins);
    move(around.x() + (around.width() - frame.width()) / 2,
         around.y() + (around.height() - frame.height()) / 2);
}

} // namespace kelvane
