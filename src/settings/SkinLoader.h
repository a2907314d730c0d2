#pragma once

#include <string>

namespace kelvane {

// The skin engine's load-from-compressed-file, as the settings load applies the saved skin.
class SkinLoader {
public:
    virtual ~SkinLoader() = default;
    // Loads the compressed skin file at `path` (a full name) and makes it current for every
    // skinned window. False, or an exception, when it cannot be loaded (missing, locked, cut
    // short, not a skin); the skin in use then stays.
    virtual bool loadCompressedSkin(const std::string& path) = 0;
};

} // namespace kelvane
