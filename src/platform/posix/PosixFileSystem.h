#pragma once

#include "FileSystemPort.h"

namespace kelvane {

// FileSystemPort over POSIX calls. A write goes to a new file beside the target
// ("<name>.tmp-<pid>-<n>"), is fsync'ed, renamed over the target, and the directory is
// fsync'ed. A symbolic link at the path is followed: its target is replaced. A process
// killed between the temporary file's creation and the rename leaves that file behind;
// the target itself is never partial.
class PosixFileSystem final : public FileSystemPort {
public:
    bool exists(const std::string& path) override;
    ReadResult readFile(const std::string& path, std::size_t maxBytes) override;
    std::string checkReplace(const std::string& path) override;
    std::string replaceFile(const std::string& path, const std::string& contents) override;
};

} // namespace kelvane
