#include "EffectLabel.h"

#include "ColorNames.h"
#include "Extrusion.h"
#include "SystemColors.h"
#include "TextChange.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvane {

namespace {

constexpr ColorValue clBtnShadow = systemColor(16);
constexpr ColorValue clBtnHighlight = systemColor(20);
constexpr ColorValue clWindowText = systemColor(8);

// Assistive technology reads the caption as a label's text.
QAccessibleInterface* effectLabelAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("kelvane::EffectLabel") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StaticText);
    return nullptr;
}

ColorValue toRgb(const QColor& color) {
    return rgbColor(static_cast<unsigned>(color.red()), static_cast<unsigned>(color.green()),
                    static_cast<unsigned>(color.blue()));
}

} // namespace

EffectLabel::EffectLabel(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_font(clWindowText)
    , m_dark(clBtnShadow) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(effectLabelAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(text);
    m_lines[m_shown].setText(text, font());
}

void EffectLabel::setText(const QString& text) {
    if (text == this->text())
        return;
    const int next = 1 - m_shown;
    m_lines[next].setText(text, font());
    const QRect changed = changedArea(m_lines[m_shown], m_lines[next]);
    m_shown = next;
    setAccessibleName(text);
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    update(changed);
}

void EffectLabel::setEffect(EffectType effect) {
    m_effect = effect;
    update();
}

void EffectLabel::setDepth(int depth) {
    if (depth < 0)
        return;
    m_depth = depth;
    updateGeometry();
    update();
}

void EffectLabel::setNearColor(ColorValue color) {
    m_near = color;
    update();
}

void EffectLabel::setFarColor(ColorValue color) {
    m_far = color;
    update();
}

void EffectLabel::setFontColor(ColorValue color) {
    m_font = color;
    update();
}

void EffectLabel::setDarkColor(ColorValue color) {
    m_dark = color;
    update();
}

QColor EffectLabel::resolved(ColorValue color) const {
    return toQColor(color, palette());
}

QColor EffectLabel::extrusionColor(int layer) const {
    const ColorValue rgb =
        kelvane::extrusionColor(toRgb(resolved(m_near)), toRgb(resolved(m_far)), layer, m_depth);
    return resolved(rgb);
}

QSize EffectLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    // Room for the recessed copies and the effect; an extrusion deeper than the text is tall
    // asks for no more, whatever the depth.
    const int extra = 2 + std::clamp(m_depth, 2, std::max(2, metrics.height()));
    return metrics.size(Qt::TextSingleLine, text()) + QSize(extra, extra);
}

int EffectLabel::reachableLayers(const QRect& textRect) const {
    // The ink of the caption, placed where the centred text is drawn: a layer moved by d
    // pixels is wholly outside once its ink starts at or beyond the right or bottom edge.
    const QFontMetrics metrics(font());
    const QRect ink = metrics.tightBoundingRect(text()).translated(
        textRect.left(), textRect.top() + metrics.ascent());
    // One pixel more for the anti-aliased edge.
    const qint64 reach =
        std::min<qint64>(qint64{width()} - ink.left(), qint64{height()} - ink.top()) + 1;
    return static_cast<int>(std::clamp<qint64>(reach, 0, m_depth));
}

QRectF EffectLabel::lineBox(const TextLine& line) const {
    const QSizeF size(line.width(), QFontMetricsF(font()).height());
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

int EffectLabel::reachBefore() const {
    // The dark copy 1 px up and left.
    return 1 + glyphSlack(font());
}

int EffectLabel::reachAfter() const {
    // Right and down the highlight copy, the shadow or the layers that can show.
    qint64 reach = 1;
    if (m_effect == EffectType::Shadow)
        reach = 2;
    else if (m_effect == EffectType::Extrude)
        reach = std::clamp<qint64>(m_depth, 1, qint64{width()} + height());
    return static_cast<int>(reach) + glyphSlack(font());
}

QRect EffectLabel::paintedArea(const TextLine& line) const {
    if (line.text().isEmpty())
        return {};
    const int before = reachBefore();
    const int after = reachAfter();
    return lineBox(line).toAlignedRect().adjusted(-before, -before, after, after) & rect();
}

QRect EffectLabel::changedArea(const TextLine& before, const TextLine& after) const {
    if (before.text().isEmpty() || after.text().isEmpty())
        return paintedArea(before) | paintedArea(after);
    const ChangedColumns columns = changedColumns(before, after);
    // A line of another width is centred elsewhere: all of both.
    if (!columns.sameWidth)
        return paintedArea(before) | paintedArea(after);
    const qreal left = lineBox(after).left();
    const QRect rows = paintedArea(after);
    const int from = static_cast<int>(std::floor(left + columns.left)) - reachBefore();
    const int to = static_cast<int>(std::ceil(left + columns.right)) + reachAfter();
    return QRect(QPoint(from, rows.top()), QPoint(to, rows.bottom())) & rows;
}

void EffectLabel::paintEvent(QPaintEvent* /*event*/) {
    if (text().isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(font());
    const QRectF box = lineBox(line());
    const auto drawAt = [&](int dx, int dy, const QColor& color) {
        painter.setPen(color);
        line().draw(painter, box.topLeft() + QPointF(dx, dy));
    };
    if (m_effect == EffectType::Shadow) {
        drawAt(2, 2, resolved(clBtnShadow));
    } else if (m_effect == EffectType::Extrude && m_depth > 0) {
        const ColorValue nearRgb = toRgb(resolved(m_near));
        const ColorValue farRgb = toRgb(resolved(m_far));
        for (int d = reachableLayers(box.toAlignedRect()); d >= 1; --d)
            drawAt(d, d, resolved(kelvane::extrusionColor(nearRgb, farRgb, d, m_depth)));
    }
    drawAt(-1, -1, resolved(m_dark));
    drawAt(1, 1, resolved(clBtnHighlight));
    drawAt(0, 0, resolved(m_font));
}

void EffectLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // System colours are resolved at paint time; a new palette needs a new paint.
    if (event->type() == QEvent::PaletteChange)
        update();
    else if (event->type() == QEvent::FontChange) {
        m_lines[m_shown].setText(text(), font());
        updateGeometry();
    }
}

} // namespace kelvane
