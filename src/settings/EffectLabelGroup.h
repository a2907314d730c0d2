#pragma once

#include "LabelEffectSink.h"

#include <vector>

namespace kelvane {

// The large effect labels that share one look (the action, the countdown, the font example):
// each call of the settings load sets one property on all of them at once. Each front end's
// labels are sinks of their own.
class EffectLabelGroup final : public LabelEffectSink {
public:
    // Adds `label`, which must outlive the group's use of it.
    void addLabel(LabelEffectSink* label) { m_labels.push_back(label); }

    void setEffect(EffectType effect) override;
    void setFontColor(ColorValue color) override;
    void setNearColor(ColorValue color) override;
    void setFarColor(ColorValue color) override;
    void setDepth(int depth) override;

private:
    std::vector<LabelEffectSink*> m_labels;
};

} // namespace kelvane
