#include "CaptionBar.h"

#include "CaptionButton.h"
#include "SkinStyle.h"
#include "TextChange.h"
#include "WindowSystem.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <cmath>

namespace kelvane {

CaptionBar::CaptionBar(const SkinStyle& style, QWidget* window)
    : QWidget(window)
    , m_style(style)
    , m_window(window)
    , m_systemMenu(new CaptionButton(CaptionButton::Glyph::SystemMenu, style, this))
    , m_minimize(new CaptionButton(CaptionButton::Glyph::Minimize, style, this))
    , m_rollUp(new CaptionButton(CaptionButton::Glyph::RollUp, style, this)) {
    setObjectName(QStringLiteral("captionBar"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_systemMenu->setObjectName(QStringLiteral("systemMenuButton"));
    m_systemMenu->setAccessibleName(QStringLiteral("System menu"));
    m_systemMenu->setToolTip(QStringLiteral("System menu"));
    m_minimize->setObjectName(QStringLiteral("minimizeButton"));
    m_minimize->setAccessibleName(QStringLiteral("Minimize"));
    m_minimize->setToolTip(QStringLiteral("Minimize"));
    m_rollUp->setObjectName(QStringLiteral("rollUpButton"));
    m_rollUp->setAccessibleName(QStringLiteral("RollUp"));
    m_rollUp->setToolTip(QStringLiteral("RollUp"));
}

void CaptionBar::relayout() {
    const FrameGeometry geometry = m_style.geometry();
    m_systemMenu->setGeometry(toQRect(geometry.buttonRect(CaptionButtonKind::SystemMenu, width())));
    m_minimize->setGeometry(toQRect(geometry.buttonRect(CaptionButtonKind::Minimize, width())));
    m_rollUp->setGeometry(toQRect(geometry.buttonRect(CaptionButtonKind::RollUp, width())));
    update();
}

void CaptionBar::setCaption(const QString& caption) {
    m_caption = caption;
    const int next = 1 - m_shown;
    layOutCaption(m_lines[next]);
    if (m_lines[next].text() == m_lines[m_shown].text())
        return;
    const ChangedColumns columns = changedColumns(m_lines[m_shown], m_lines[next]);
    m_shown = next;
    // Left-aligned, the line keeps its start; the shadow lies one pixel to the right.
    const QRect area = textRect();
    const int margin = glyphSlack(m_style.captionFont) + 1;
    const int from = area.left() + static_cast<int>(std::floor(columns.left)) - margin;
    const int to = area.left() + static_cast<int>(std::ceil(columns.right)) + margin;
    update(QRect(QPoint(from, area.top()), QPoint(to, area.bottom())) & area.adjusted(0, 0, 1, 0));
}

void CaptionBar::layOutCaption(TextLine& line) const {
    const int room = textRect().width();
    line.setText(m_caption, m_style.captionFont);
    if (line.width() > room) {
        line.setText(QFontMetrics(m_style.captionFont).elidedText(m_caption, Qt::ElideRight, room),
                     m_style.captionFont);
    }
}

QRect CaptionBar::textRect() const {
    const int left = m_systemMenu->geometry().right() + 6;
    const int right = m_rollUp->geometry().left() - 6;
    return QRect(left, 0, qMax(0, right - left), height());
}

void CaptionBar::resizeEvent(QResizeEvent*) {
    relayout();
}

void CaptionBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool active = m_window->isActiveWindow();
    const QPixmap& picture = active || m_style.captionPictureInactive.isNull()
                                 ? m_style.captionPicture
                                 : m_style.captionPictureInactive;
    if (!picture.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect(), picture);
    } else {
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, active ? m_style.captionTop : m_style.captionTopInactive);
        gradient.setColorAt(1, active ? m_style.captionBottom : m_style.captionBottomInactive);
        p.fillRect(rect(), gradient);
        p.setPen(m_style.borderLight);
        p.drawLine(0, 0, width() - 1, 0);
    }

    const QRect textRect = this->textRect();
    p.setFont(m_style.captionFont);
    // A new width or style since the text was laid out.
    TextLine& line = m_lines[m_shown];
    layOutCaption(line);
    const QPointF at(textRect.left(),
                     textRect.top() +
                         (textRect.height() - QFontMetricsF(m_style.captionFont).height()) / 2);
    // A one-pixel shadow keeps white text readable on the lighter top of the gradient.
    p.setPen(QColor(0, 0, 0, 90));
    line.draw(p, at + QPointF(1, 1));
    p.setPen(active ? m_style.captionText : m_style.captionTextInactive);
    line.draw(p, at);
}

void CaptionBar::dragWindow(QPoint startPos, QPoint pressGlobal, QPoint global) {
    const QRect target(startPos + (global - pressGlobal), m_window->size());
    QScreen* screen = QGuiApplication::screenAt(global);
    if (!screen)
        screen = m_window->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    m_window->move(area.isValid()
                       ? toQRect(FrameGeometry::snapped(toFrameBox(target), toFrameBox(area),
                                                        m_style.snapDistance))
                             .topLeft()
                       : target.topLeft());
}

void CaptionBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (WindowSystem::compositorMovesWindows() && m_window->windowHandle()) {
        m_window->windowHandle()->startSystemMove();
        return;
    }
    m_dragging = true;
    m_pressGlobal = event->globalPosition().toPoint();
    m_startPos = m_window->pos();
}

void CaptionBar::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        dragWindow(m_startPos, m_pressGlobal, event->globalPosition().toPoint());
}

void CaptionBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

} // namespace kelvane
