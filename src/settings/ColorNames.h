#pragma once

#include "LabelEffect.h"

#include <array>
#include <optional>
#include <string_view>

namespace kelvane {

struct ColorName {
    const char* identifier; // "clBlack"
    ColorValue value;
};

inline constexpr ColorValue kClNone = 0x1FFFFFFF;
inline constexpr ColorValue kClDefault = 0x20000000;
inline constexpr ColorValue systemColor(unsigned index) {
    return 0xFF000000u + index;
}
inline constexpr ColorValue rgbColor(unsigned red, unsigned green, unsigned blue) {
    return red + 256u * green + 65536u * blue;
}

// The 52 colour identifiers in their fixed order (`clBlack` first,
// `clWindowText` last).
const std::array<ColorName, 52>& colorNames();

// The entries the colour lists offer: colorNames() without `clDefault` and `clNone`, in
// the same order (index 0 `clBlack`, 15 `clWhite`, 49 `clWindowText`).
const std::array<ColorName, 50>& offeredColors();

// A colour text of the settings file: one of colorNames (letter case ignored), else an
// integer taken as the colour value itself (decimal with an optional sign, or hexadecimal
// after "$"). nullopt for any other text, the empty text included.
std::optional<ColorValue> parseColourText(std::string_view text);

} // namespace kelvane
