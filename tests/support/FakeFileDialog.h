#pragma once

#include "FileDialogPort.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvane::testing {

// Records each dialog and answers it with `answer` (nullopt: the user cancelled).
class FakeFileDialog final : public FileDialogPort {
public:
    struct Opened {
        std::string title;
        std::string filter;
        int filterIndex;
    };

    std::optional<std::string> openFile(const std::string& title, const std::string& filter,
                                        int filterIndex) override {
        opened.push_back({title, filter, filterIndex});
        return answer;
    }

    std::optional<std::string> answer;
    std::vector<Opened> opened;
};

} // namespace kelvane::testing
