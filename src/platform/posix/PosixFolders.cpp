#include "PosixFolders.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvane {

namespace {

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

bool PosixFolders::exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool PosixFolders::canCreateFileIn(const std::string& folder) {
    return isFolder(folder) && ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string PosixFolders::makeFolder(const std::string& folder) {
    if (folder.empty())
        return std::strerror(ENOENT);
    // Each prefix that ends before a "/" is a parent; the folder itself comes last.
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return std::strerror(errno);
        if (end == std::string::npos)
            break;
    }
    return isFolder(folder) ? std::string() : std::strerror(ENOTDIR);
}

} // namespace kelvane
