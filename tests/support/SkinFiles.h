#pragma once

#include "SkinContainer.h"
#include "SkinPackage.h"

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

namespace kelvane::testing {

// A skin file's bytes: skin.ini with `description`, and any further entries.
inline std::string packedSkin(const std::string& description,
                              const std::map<std::string, std::string>& entries = {}) {
    SkinPackage package;
    package.add("skin.ini", description);
    for (const auto& [name, bytes] : entries) {
        if (!package.add(name, bytes))
            throw std::invalid_argument("bad entry " + name);
    }
    return SkinContainer::pack(package.serialise());
}

inline void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace kelvane::testing
