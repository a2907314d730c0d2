#pragma once

#include "FolderPort.h"

#include <set>
#include <string>
#include <vector>

namespace kelvane::testing {

// Folders and files by name: `paths` exist, `writable` folders take new files; `made`
// records every folder made, and made folders become writable.
class FakeFolderPort final : public FolderPort {
public:
    bool exists(const std::string& path) override { return paths.count(path) != 0; }
    bool canCreateFileIn(const std::string& folder) override { return writable.count(folder) != 0; }
    std::string makeFolder(const std::string& folder) override {
        made.push_back(folder);
        if (refuseMaking)
            return "Permission denied";
        paths.insert(folder);
        writable.insert(folder);
        return {};
    }

    std::set<std::string> paths;
    std::set<std::string> writable;
    std::vector<std::string> made;
    bool refuseMaking = false;
};

} // namespace kelvane::testing
