#include "EffectLabelGroup.h"

#include "ColorNames.h"
#include "EffectLabel.h"
#include "SystemColors.h"

namespace kelvane {

namespace {

constexpr ColorValue clBtnShadow = systemColor(16);
constexpr ColorValue clBtnHighlight = systemColor(20);

EffectLabel::Effect labelEffect(EffectType effect) {
    switch (effect) {
    case EffectType::None:
        return EffectLabel::Effect::None;
    case EffectType::Shadow:
        return EffectLabel::Effect::Shadow;
    case EffectType::Extrude:
        break;
    }
    return EffectLabel::Effect::Extrude;
}

} // namespace

void EffectLabelGroup::addLabel(EffectLabel* label) {
    const QPalette& p = label->palette();
    label->setShadowColor(toQColor(clBtnShadow, p));
    label->setDarkColor(toQColor(clBtnShadow, p));
    label->setLightColor(toQColor(clBtnHighlight, p));
    m_labels.push_back(label);
}

void EffectLabelGroup::setEffect(EffectType effect) {
    for (EffectLabel* label : m_labels)
        label->setEffect(labelEffect(effect));
}

void EffectLabelGroup::setFontColor(ColorValue color) {
    for (EffectLabel* label : m_labels)
        label->setFontColor(toQColor(color, label->palette()));
}

void EffectLabelGroup::setNearColor(ColorValue color) {
    for (EffectLabel* label : m_labels)
        label->setNearColor(toQColor(color, label->palette()));
}

void EffectLabelGroup::setFarColor(ColorValue color) {
    for (EffectLabel* label : m_labels)
        label->setFarColor(toQColor(color, label->palette()));
}

void EffectLabelGroup::setDepth(int depth) {
    for (EffectLabel* label : m_labels)
        label->setDepth(depth);
}

} // namespace kelvane
