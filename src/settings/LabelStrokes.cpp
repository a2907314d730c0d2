#include "LabelStrokes.h"

#include "ColorNames.h"
#include "Extrusion.h"

namespace kelvane {

namespace {

// No colour mixes as black, as the Linux program's transparent black does.
ColorValue mixable(ColorValue colour) {
    return colour == kClNone ? rgbColor(0, 0, 0) : colour;
}

} // namespace

std::vector<TextStroke> labelStrokes(const LabelColours& colours) {
    std::vector<TextStroke> strokes;
    if (colours.effect == EffectType::Shadow) {
        strokes.push_back({2, 2, colours.shadow});
    } else if (colours.effect == EffectType::Extrude) {
        const ColorValue nearColour = mixable(colours.nearColour);
        const ColorValue farColour = mixable(colours.farColour);
        for (int d = colours.depth; d >= 1; --d)
            strokes.push_back({d, d, extrusionColor(nearColour, farColour, d, colours.depth)});
    }
    strokes.push_back({-1, -1, colours.dark});
    strokes.push_back({1, 1, colours.light});
    strokes.push_back({0, 0, colours.font});
    return strokes;
}

} // namespace kelvane
