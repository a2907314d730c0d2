#include "EffectLabelGroup.h"

#include "EffectLabel.h"

namespace kelvane {

void EffectLabelGroup::addLabel(EffectLabel* label) {
    m_labels.push_back(label);
}

void EffectLabelGroup::setEffect(EffectType effect) {
    for (EffectLabel* label : m_labels)
        label->setEffect(effect);
}

void EffectLabelGroup::setFontColor(ColorValue color) {
    for (EffectLabel* label : m_labels)
        label->setFontColor(color);
}

void EffectLabelGroup::setNearColor(ColorValue color) {
    for (EffectLabel* label : m_labels)
        label->setNearColor(color);
}

void EffectLabelGroup::setFarColor(ColorValue color) {
    for (EffectLabel* label : m_labels)
        label->setFarColor(color);
}

void EffectLabelGroup::setDepth(int depth) {
    for (EffectLabel* label : m_labels)
        label->setDepth(depth);
}

} // namespace kelvane
