#pragma once

#include <string_view>

namespace kelvane {

// The built-in skin "Derode.bskn", packed from skins/Derode at build time: a whole compressed
// skin file, read through the same parser as any other.
std::string_view builtInSkinFile();

} // namespace kelvane
