#include "EffectLabel.h"

#include "LabelStrokes.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace kelvane {

namespace {

// Assistive technology reads the caption as a label's text.
QAccessibleInterface* effectLabelAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("kelvane::EffectLabel") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StaticText);
    return nullptr;
}

Rgb rgbOf(const QColor& colour) {
    return {colour.red(), colour.green(), colour.blue()};
}

QColor colourOf(const Rgb& rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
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
    return colourOf(extrusionColour(rgbOf(m_near), rgbOf(m_far), d, m_depth));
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
    const EffectType effect = m_effect == Effect::Shadow    ? EffectType::Shadow
                              : m_effect == Effect::Extrude ? EffectType::Extrude
                                                            : EffectType::None;
    const LabelColours colours{effect,        m_depth,       rgbOf(m_near),   rgbOf(m_far),
                               rgbOf(m_font), rgbOf(m_dark), rgbOf(m_shadow), rgbOf(m_light)};
    for (const TextStroke& stroke : labelStrokes(colours)) {
        painter.setPen(colourOf(stroke.colour));
        painter.drawText(area.translated(stroke.dx, stroke.dy), Qt::AlignCenter, m_text);
    }
}

} // namespace kelvane
