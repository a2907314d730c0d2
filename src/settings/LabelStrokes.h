#pragma once

#include "LabelEffect.h"

#include <vector>

namespace kelvane {

// A colour as its three channels, 0..255.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;

    friend bool operator==(const Rgb& a, const Rgb& b) {
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    }
};

// Everything that decides how a large effect label is drawn, its colours resolved.
struct LabelColours {
    EffectType effect = EffectType::Shadow;
    int depth = 2;
    Rgb nearColour;
    Rgb farColour;
    Rgb font;
    Rgb dark;   // the recess above and left of the text
    Rgb shadow; // the shadow effect
    Rgb light;  // the recess below and right of the text
};

// The text drawn once, `dx`, `dy` pixels from its place, in `colour`.
struct TextStroke {
    int dx = 0;
    int dy = 0;
    Rgb colour;
};

// Extrusion layer `layer` (1..depth): near + (far - near) * layer / depth per channel,
// rounded half to even; the far colour when depth is 0 or less.
Rgb extrusionColour(const Rgb& nearColour, const Rgb& farColour, int layer, int depth);

// The strokes of a label in painting order: the effect (Shadow: once 2 px right and down in
// the shadow colour; Extrude: for d = depth down to 1, d px right and down in layer d's
// colour), then the recessed text (1 px left and up in the dark colour, 1 px right and down
// in the light colour) and last the text in place in the font colour.
std::vector<TextStroke> labelStrokes(const LabelColours& colours);

} // namespace kelvane
