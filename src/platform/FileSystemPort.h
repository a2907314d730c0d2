#pragma once

#include <cstddef>
#include <string>

namespace kelvane {

// The few file operations the settings engine needs. Paths are the platform's own byte
// strings; contents are bytes, never translated.
class FileSystemPort {
public:
    enum class ReadStatus {
        Ok,      // `bytes` holds the whole file
        Missing, // nothing exists at the path
        Failed,  // something exists but cannot be read, is not a regular file, or is too big
    };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::string bytes;
    };

    virtual ~FileSystemPort() = default;

    // True when anything exists at `path` (readable or not).
    virtual bool exists(const std::string& path) = 0;

    // The whole regular file at `path`; Failed for a file longer than `maxBytes`. Never
    // blocks on a FIFO or a device.
    virtual ReadResult readFile(const std::string& path, std::size_t maxBytes) = 0;

    // Empty when a replaceFile() of `path` would be allowed now (an existing file that may
    // be written, in a directory where a file may be created), else the system's reason.
    virtual std::string checkReplace(const std::string& path) = 0;

    // Makes `path` hold exactly `contents`, atomically: after a crash or a failure the file
    // is either whole and old or whole and new. The data is on disk before it returns. An
    // existing file keeps its mode (and, where allowed, its owner); a new one gets the
    // default mode. Refused, without touching anything, where checkReplace() is not empty.
    // Returns empty on success, else the system's reason.
    virtual std::string replaceFile(const std::string& path, const std::string& contents) = 0;
};

} // namespace kelvane
