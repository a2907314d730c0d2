#include "LabelStrokes.h"

#include <cmath>

namespace kelvane {

namespace {

int channelAt(int nearValue, int farValue, int layer, int depth) {
    // nearbyint rounds half to even in the default rounding mode.
    return static_cast<int>(
        std::nearbyint(nearValue + (farValue - nearValue) * static_cast<double>(layer) / depth));
}

} // namespace

Rgb extrusionColour(const Rgb& nearColour, const Rgb& farColour, int layer, int depth) {
    if (depth <= 0)
        return farColour;
    return {channelAt(nearColour.red, farColour.red, layer, depth),
            channelAt(nearColour.green, farColour.green, layer, depth),
            channelAt(nearColour.blue, farColour.blue, layer, depth)};
}

std::vector<TextStroke> labelStrokes(const LabelColours& colours) {
    std::vector<TextStroke> strokes;
    if (colours.effect == EffectType::Shadow) {
        strokes.push_back({2, 2, colours.shadow});
    } else if (colours.effect == EffectType::Extrude) {
        for (int d = colours.depth; d >= 1; --d)
            strokes.push_back(
                {d, d, extrusionColour(colours.nearColour, colours.farColour, d, colours.depth)});
    }
    strokes.push_back({-1, -1, colours.dark});
    strokes.push_back({1, 1, colours.light});
    strokes.push_back({0, 0, colours.font});
    return strokes;
}

} // namespace kelvane
