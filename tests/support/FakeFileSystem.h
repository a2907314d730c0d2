#pragma once

#include "FileSystemPort.h"

#include <map>
#include <set>
#include <string>

namespace kelvane::testing {

// Files in memory. Paths in `readOnly` refuse writes, as do all paths while
// `directoryReadOnly` is set (for files that do not exist yet too); paths in `unreadable`
// exist but cannot be read. Records how many replacements were made.
class FakeFileSystem final : public FileSystemPort {
public:
    bool exists(const std::string& path) override {
        return files.count(path) != 0 || unreadable.count(path) != 0;
    }

    ReadResult readFile(const std::string& path, std::size_t maxBytes) override {
        ++reads;
        ReadResult result;
        if (unreadable.count(path) != 0) {
            result.status = ReadStatus::Failed;
            return result;
        }
        const auto found = files.find(path);
        if (found == files.end()) {
            result.status = ReadStatus::Missing;
        } else if (found->second.size() > maxBytes) {
            result.status = ReadStatus::Failed;
        } else {
            result.status = ReadStatus::Ok;
            result.bytes = found->second;
        }
        return result;
    }

    std::string checkReplace(const std::string& path) override {
        if (readOnly.count(path) != 0)
            return "Permission denied";
        if (directoryReadOnly)
            return "Read-only file system";
        return {};
    }

    std::string replaceFile(const std::string& path, const std::string& contents) override {
        std::string reason = checkReplace(path);
        if (reason.empty()) {
            files[path] = contents;
            ++replaces;
        }
        return reason;
    }

    std::map<std::string, std::string> files;
    std::set<std::string> readOnly;
    std::set<std::string> unreadable;
    bool directoryReadOnly = false;
    int replaces = 0;
    int reads = 0;
};

} // namespace kelvane::testing
