#pragma once

#include "LabelEffectSink.h"

#include <vector>

namespace kelvane {

class EffectLabel;

// The large effect labels that share one look: each call of the settings load sets one
// property on all of them at once.
class EffectLabelGroup final : public LabelEffectSink {
public:
    // Adds `label`, which must outlive the group's use of it.
    void addLabel(EffectLabel* label);

    void setEffect(EffectType effect) override;
    void setFontColor(ColorValue color) override;
    void setNearColor(ColorValue color) override;
    void setFarColor(ColorValue color) override;
    void setDepth(int depth) override;

private:
    std::vector<EffectLabel*> m_labels;
};

} // namespace kelvane
