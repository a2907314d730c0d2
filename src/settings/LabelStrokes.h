#pragma once

#include "LabelEffect.h"

#include <vector>

namespace kelvane {

// Everything that decides how a large effect label is drawn, its colours resolved to RGB
// values (top byte 0), or kClNone for a colour that is not drawn.
struct LabelColours {
    EffectType effect = EffectType::Shadow;
    int depth = 2;
    ColorValue nearColour = 0;
    ColorValue farColour = 0;
    ColorValue font = 0;
    ColorValue dark = 0;   // the recess above and left of the text
    ColorValue shadow = 0; // the shadow effect
    ColorValue light = 0;  // the recess below and right of the text
};

// The text drawn once, `dx`, `dy` pixels from its place, in `colour` (kClNone: not drawn).
struct TextStroke {
    int dx = 0;
    int dy = 0;
    ColorValue colour = 0;
};

// The strokes of a label in painting order: the effect (Shadow: once 2 px right and down in
// the shadow colour; Extrude: for d = depth down to 1, d px right and down in layer d's
// colour, extrusionColor(); a near or far colour of kClNone mixes from black), then the
// recessed text (1 px left and up in the dark colour, 1 px right and down in the light
// colour) and last the text in place in the font colour.
std::vector<TextStroke> labelStrokes(const LabelColours& colours);

} // namespace kelvane
