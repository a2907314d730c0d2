#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

// What a compressed skin inflates to: named files, such as "skin.ini", "style.qss" and the
// frame's pictures. Layout, all numbers little-endian:
//   "KSKN", then a 32-bit count of entries (at most kMaxEntries), then for each entry an
//   8-bit name length, the name, a 32-bit size and that many bytes; nothing after the last.
// A name is 1 to kMaxNameLength ASCII letters, digits, '.', '-' or '_', not starting with
// '.', and unique within the package (compared exactly).
class SkinPackage final {
public:
    static constexpr std::size_t kMaxEntries = 64;
    static constexpr std::size_t kMaxNameLength = 64;

    static bool isValidName(std::string_view name);

    // The package in `bytes`, or nothing when they break any rule above.
    static std::optional<SkinPackage> parse(std::string_view bytes);
    std::string serialise() const;

    // Adds an entry; false (and nothing added) for a bad or repeated name or a full package.
    bool add(std::string name, std::string bytes);
    // The entry's bytes, or nullptr.
    const std::string* find(std::string_view name) const;
    const std::map<std::string, std::string, std::less<>>& entries() const { return m_entries; }

private:
    std::map<std::string, std::string, std::less<>> m_entries;
};

} // namespace kelvane
