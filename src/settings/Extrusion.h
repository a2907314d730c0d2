#pragma once

#include "LabelEffect.h"

namespace kelvane {

// The colour of extrusion layer `layer` of `depth` (1 <= layer <= depth; layer `depth` is the
// one farthest from the text): each channel is near + (far - near) * layer / depth, rounded
// to the nearest integer and a half to the even neighbour. `nearColor` and `farColor` are
// RGB values (top byte 0: system colours already resolved). Exact for every int depth.
// A depth below 1 has no layers; it gives `farColor`.
ColorValue extrusionColor(ColorValue nearColor, ColorValue farColor, int layer, int depth);

} // namespace kelvane
