#pragma once

#include "FileDialogPort.h"

#include <functional>

struct HWND__;

namespace kelvane {

// FileDialogPort over GetOpenFileNameW: the explorer-style dialog, an existing file only,
// the working directory left as it was. Names are UTF-8 and may be as long as the system
// allows.
class Win32FileDialog final : public FileDialogPort {
public:
    explicit Win32FileDialog(std::function<HWND__*()> owner = {});

    std::optional<std::string> openFile(const std::string& title, const std::string& filter,
                                        int filterIndex) override;

    // "A|B|C|D" as the dialog takes it: "A\0B\0C\0D\0\0". A last description without
    // patterns is dropped.
    static std::wstring filterText(const std::string& filter);

private:
    std::function<HWND__*()> m_owner;
};

} // namespace kelvane
