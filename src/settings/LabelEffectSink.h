#pragma once

#include "LabelEffect.h"

namespace kelvane {

// The large effect labels as loadFonts sets them: each call
// sets one property on all three at once and redraws them.
class LabelEffectSink {
public:
    virtual ~LabelEffectSink() = default;
    virtual void setEffect(EffectType effect) = 0;
    virtual void setFontColor(ColorValue color) = 0;
    virtual void setNearColor(ColorValue color) = 0;
    virtual void setFarColor(ColorValue color) = 0;
    // Never called with a negative depth (the labels keep theirs).
    virtual void setDepth(int depth) = 0;
};

} // namespace kelvane
