#pragma once

#include <optional>
#include <string>

namespace kelvane {

// The toolkit's file-open dialog. `filter` is in the form
// "Description (*.ext)|*.ext|All files (*.*)|*.*"; `filterIndex` counts from 1.
class FileDialogPort {
public:
    virtual ~FileDialogPort() = default;

    // The full name of the file the user confirmed, or nullopt when cancelled.
    virtual std::optional<std::string> openFile(const std::string& title, const std::string& filter,
                                                int filterIndex) = 0;
};

} // namespace kelvane
