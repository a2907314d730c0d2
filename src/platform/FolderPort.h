#pragma once

#include <string>

namespace kelvane {

// What choosing the settings folder asks of the file system. Paths are the platform's own
// byte strings.
class FolderPort {
public:
    virtual ~FolderPort() = default;

    // True when anything exists at `path` (readable or not).
    virtual bool exists(const std::string& path) = 0;

    // True when `folder` is a folder in which this process may create a file now.
    virtual bool canCreateFileIn(const std::string& folder) = 0;

    // Makes `folder` and any missing parents; new folders are the user's alone. Empty when
    // the folder exists afterwards, else the system's reason.
    virtual std::string makeFolder(const std::string& folder) = 0;
};

} // namespace kelvane
