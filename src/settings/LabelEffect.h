#pragma once

#include <cstdint>

namespace kelvane {

// A colour value: with a top byte of 0, red + 256 * green + 65536 * blue; with a top byte
// of 0xFF, system colour number (low byte); 0x1FFFFFFF `clNone`, 0x20000000 `clDefault`.
using ColorValue = std::uint32_t;

// The effect drawn behind the text of the large labels.
enum class EffectType { None, Shadow, Extrude };

// The look shared by the large labels (the action, the countdown, the font example).
struct LabelEffect {
    EffectType effectType = EffectType::Shadow;
    ColorValue color = 0;     // the font colour
    ColorValue nearColor = 0; // extrusion colour next to the text
    ColorValue farColor = 0;  // extrusion colour farthest from the text
    int depth = 2;            // extrusion layers, one pixel each
};

} // namespace kelvane
