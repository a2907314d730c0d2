#pragma once

#include "FileSystemPort.h"

namespace kelvane {

// FileSystemPort over the wide Win32 file calls; paths are UTF-8, so a folder with letters
// outside the ANSI code page works. A read opens the file sharing read, write and delete,
// and refuses anything that is not a disk file (a directory, a device name such as NUL or
// CON, a pipe). A replacement is written to "<name>.tmp-<pid>-<n>" beside the target,
// flushed, and then put in place: by ReplaceFileW over an existing file, which keeps its
// attributes (hidden, system, archive) and access rights, or by MoveFileExW (write-through)
// for a new one. A file with the read-only attribute is refused, also for administrators
// (and for root under Wine, where the write itself would be allowed). A process killed
// before the rename leaves the temporary file behind; the target itself is never partial.
class Win32FileSystem final : public FileSystemPort {
public:
    bool exists(const std::string& path) override;
    ReadResult readFile(const std::string& path, std::size_t maxBytes) override;
    std::string checkReplace(const std::string& path) override;
    std::string replaceFile(const std::string& path, const std::string& contents) override;
};

} // namespace kelvane
