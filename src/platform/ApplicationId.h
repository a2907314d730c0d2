#pragma once

namespace kelvane {

// The reverse-DNS name of the desktop entry, the icon, the metainfo and the session bus name.
inline constexpr const char* kApplicationId = "io.github.kelvanepro.kelvane";

} // namespace kelvane
