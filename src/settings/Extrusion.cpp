#include "Extrusion.h"

#include "ColorNames.h"

#include <cstdint>

namespace kelvane {

namespace {

int channel(ColorValue color, int shift) {
    return static_cast<int>((color >> shift) & 0xFFu);
}

// (nearValue * (depth - layer) + farValue * layer) / depth in whole numbers, so the halves
// are exact and nothing overflows: the numerator stays below 256 * 2^31.
unsigned blend(int nearValue, int farValue, int layer, int depth) {
    const std::int64_t numerator =
        std::int64_t{nearValue} * (depth - layer) + std::int64_t{farValue} * layer;
    std::int64_t quotient = numerator / depth;
    const std::int64_t twiceRemainder = 2 * (numerator % depth);
    if (twiceRemainder > depth || (twiceRemainder == depth && quotient % 2 != 0))
        ++quotient;
    return static_cast<unsigned>(quotient);
}

} // namespace

ColorValue extrusionColor(ColorValue nearColor, ColorValue farColor, int layer, int depth) {
    if (depth < 1)
        return farColor;
    if (layer < 1)
        layer = 1;
    if (layer > depth)
        layer = depth;
    return rgbColor(blend(channel(nearColor, 0), channel(farColor, 0), layer, depth),
                    blend(channel(nearColor, 8), channel(farColor, 8), layer, depth),
                    blend(channel(nearColor, 16), channel(farColor, 16), layer, depth));
}

} // namespace kelvane
