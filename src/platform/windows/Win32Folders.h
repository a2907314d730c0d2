#pragma once

#include "FolderPort.h"

namespace kelvane {

// FolderPort over the wide file calls; paths are UTF-8 and may use "\" or "/".
class Win32Folders final : public FolderPort {
public:
    bool exists(const std::string& path) override;
    // Asks the system by creating (and at once deleting) a file there: access rights on
    // Windows are too many to work out by hand.
    bool canCreateFileIn(const std::string& folder) override;
    std::string makeFolder(const std::string& folder) override;
};

} // namespace kelvane
