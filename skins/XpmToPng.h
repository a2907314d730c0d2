#pragma once

#include <string>
#include <string_view>

namespace kelvane::skinpack {

// Converts an XPM picture (the text format; colours "#rrggbb" or "None" for transparent,
// one or two characters a pixel) into a PNG file's bytes (8-bit RGBA). Throws
// std::runtime_error naming what is wrong.
std::string xpmToPng(std::string_view xpm);

} // namespace kelvane::skinpack
