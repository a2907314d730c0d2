#include "EffectLabelGroup.h"

namespace kelvane {

void EffectLabelGroup::setEffect(EffectType effect) {
    for (LabelEffectSink* label : m_labels)
        label->setEffect(effect);
}

void EffectLabelGroup::setFontColor(ColorValue color) {
    for (LabelEffectSink* label : m_labels)
        label->setFontColor(color);
}

void EffectLabelGroup::setNearColor(ColorValue color) {
    for (LabelEffectSink* label : m_labels)
        label->setNearColor(color);
}

void EffectLabelGroup::setFarColor(ColorValue color) {
    for (LabelEffectSink* label : m_labels)
        label->setFarColor(color);
}

void EffectLabelGroup::setDepth(int depth) {
    for (LabelEffectSink* label : m_labels)
        label->setDepth(depth);
}

} // namespace kelvane
