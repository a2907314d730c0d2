#pragma once

#include "FolderPort.h"

namespace kelvane {

// FolderPort over POSIX calls. Write permission is checked with the effective ids, the
// way the kernel checks a real create (so an immutable folder refuses root too).
class PosixFolders final : public FolderPort {
public:
    bool exists(const std::string& path) override;
    bool canCreateFileIn(const std::string& folder) override;
    std::string makeFolder(const std::string& folder) override;
};

} // namespace kelvane
