#include "CaptionButton.h"

#include "SkinStyle.h"

#include <QPainter>
#include <QPainterPath>

namespace kelvane {

CaptionButton::CaptionButton(Glyph glyph, const SkinStyle& style, QWidget* parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
    , m_style(style) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::ArrowCursor);
}

void CaptionButton::setGlyph(Glyph glyph) {
    m_glyph = glyph;
    update();
}

QSize CaptionButton::sizeHint() const {
    return QSize(m_style.buttonWidth, m_style.buttonHeight);
}

void CaptionButton::enterEvent(QEnterEvent* event) {
    update();
    QAbstractButton::enterEvent(event);
}

void CaptionButton::leaveEvent(QEvent* event) {
    update();
    QAbstractButton::leaveEvent(event);
}

void CaptionButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPixmap* picture = &m_style.buttonPicture;
    QColor fill = m_style.buttonFace;
    if (isDown()) {
        fill = m_style.buttonPressed;
        if (!m_style.buttonPicturePressed.isNull())
            picture = &m_style.buttonPicturePressed;
    } else if (underMouse()) {
        fill = m_style.buttonHover;
        if (!m_style.buttonPictureHover.isNull())
            picture = &m_style.buttonPictureHover;
    }
    if (!picture->isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect(), *picture);
    } else {
        p.setPen(QPen(m_style.buttonOutline, 1));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }

    // Glyphs sit on whole pixels so they stay sharp at this small size.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(m_style.buttonGlyph);
    const int cx = width() / 2;
    const int cy = height() / 2;
    switch (m_glyph) {
    case Glyph::SystemMenu:
        for (int i = -1; i <= 1; ++i)
            p.drawRect(cx - 4, cy - 1 + 3 * i, 8, 2);
        break;
    case Glyph::Minimize:
        p.drawRect(cx - 4, cy + 2, 8, 2);
        break;
    case Glyph::RollUp:
    case Glyph::RollDown: {
        p.setRenderHint(QPainter::Antialiasing);
        const int dir = m_glyph == Glyph::RollUp ? -1 : 1;
        QPainterPath chevron;
        chevron.moveTo(cx - 4.5, cy - 2.0 * dir);
        chevron.lineTo(cx, cy + 2.5 * dir);
        chevron.lineTo(cx + 4.5, cy - 2.0 * dir);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(m_style.buttonGlyph, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawPath(chevron); // up folds the window, down unfolds it
        break;
    }
    }
}

} // namespace kelvane
