#include "EffectLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <cmath>

namespace kelvane {

namespace {

// Assistive technology reads the caption as a label's text.
QAccessibleInterface* effectLabelAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("kelvane::EffectLabel") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StaticText);
    return nullptr;
}

int channelAt(int nearValue, int farValue, int d, int depth) {
    // nearbyint rounds half to even in the default rounding mode.
    return static_cast<int>(
        std::nearbyint(nearValue + (farValue - nearValue) * static_cast<double>(d) / depth));
}

} // namespace

EffectLabel::EffectLabel(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_dark(palette().color(QPalette::Dark))
    , m_shadow(palette().color(QPalette::Dark))
    , m_light(palette().color(QPalette::Light)) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(effectLabelAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(text);
}

void EffectLabel::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    update();
}

void EffectLabel::setEffect(Effect effect) {
    m_effect = effect;
    update();
}

void EffectLabel::setDepth(int depth) {
    if (depth < 0)
        return;
    m_depth = depth;
    update();
}

void EffectLabel::setNearColor(const QColor& color) {
    m_near = color;
    update();
}

void EffectLabel::setFarColor(const QColor& color) {
    m_far = color;
    update();
}

void EffectLabel::setFontColor(const QColor& color) {
    m_font = color;
    update();
}

void EffectLabel::setDarkColor(const QColor& color) {
    m_dark = color;
    update();
}

void EffectLabel::setShadowColor(const QColor& color) {
    m_shadow = color;
    update();
}

void EffectLabel::setLightColor(const QColor& color) {
    m_light = color;
    update();
}

QColor EffectLabel::extrusionColor(int d) const {
    if (m_depth <= 0)
        return m_far;
    return QColor(channelAt(m_near.red(), m_far.red(), d, m_depth),
                  channelAt(m_near.green(), m_far.green(), d, m_depth),
                  channelAt(m_near.blue(), m_far.blue(), d, m_depth));
}

QSize EffectLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    const int extra = 2 + std::max(2, m_depth);
    return metrics.size(Qt::TextSingleLine, m_text) + QSize(extra, extra);
}

void EffectLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setFont(font());
    const QRect area = rect();
    const auto drawAt = [&](int dx, int dy, const QColor& color) {
        painter.setPen(color);
        painter.drawText(area.translated(dx, dy), Qt::AlignCenter, m_text);
    };
    if (m_effect == Effect::Shadow) {
        drawAt(2, 2, m_shadow);
    } else if (m_effect == Effect::Extrude) {
        for (int d = m_depth; d >= 1; --d)
            drawAt(d, d, extrusionColor(d));
    }
    drawAt(-1, -1, m_dark);
    drawAt(1, 1, m_light);
    drawAt(0, 0, m_font);
}

} // namespace kelvane
