#include "Win32FileDialog.h"

#include "Win32Wide.h"

#include <vector>
#include <windows.h>

namespace kelvane {

Win32FileDialog::Win32FileDialog(std::function<HWND__*()> owner)
    : m_owner(std::move(owner)) {}

std::wstring Win32FileDialog::filterText(const std::string& filter) {
    std::vector<std::wstring> parts;
    std::string::size_type from = 0;
    for (;;) {
        const auto bar = filter.find('|', from);
        parts.push_back(toWide(filter.substr(from, bar - from)));
        if (bar == std::string::npos)
            break;
        from = bar + 1;
    }
    std::wstring text;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        text += parts[i];
        text += L'\0';
        text += parts[i + 1];
        text += L'\0';
    }
    text += L'\0';
    return text;
}

std::optional<std::string> Win32FileDialog::openFile(const std::string& title,
                                                     const std::string& filter, int filterIndex) {
    // Room for the longest path the system takes.
    std::vector<wchar_t> name(32768, L'\0');
    const std::wstring filters = filterText(filter);
    const std::wstring caption = toWide(title);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = m_owner ? m_owner() : nullptr;
    dialog.lpstrFilter = filters.size() > 1 ? filters.c_str() : nullptr;
    dialog.nFilterIndex = filterIndex >= 1 ? static_cast<DWORD>(filterIndex) : 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrTitle = caption.empty() ? nullptr : caption.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                   OFN_NOCHANGEDIR | OFN_ENABLESIZING;
    if (!GetOpenFileNameW(&dialog))
        return std::nullopt;
    return toUtf8(name.data());
}

} // namespace kelvane
