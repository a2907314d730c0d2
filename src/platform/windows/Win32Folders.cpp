#include "Win32Folders.h"

#include "Win32ErrorText.h"
#include "Win32Wide.h"

#include <windows.h>

namespace kelvane {

namespace {

bool isFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

} // namespace

bool Win32Folders::exists(const std::string& path) {
    return GetFileAttributesW(toWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Win32Folders::canCreateFileIn(const std::string& folder) {
    const std::wstring wide = toWide(folder);
    if (!isFolder(wide))
        return false;
    std::wstring probe = wide;
    if (!probe.empty() && probe.back() != L'\\' && probe.back() != L'/')
        probe += L'\\';
    probe += L"kelvane-write-probe-" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

std::string Win32Folders::makeFolder(const std::string& folder) {
    if (folder.empty())
        return win32ErrorText(ERROR_PATH_NOT_FOUND);
    // Each prefix that ends before a separator is a parent; the folder itself comes last. A
    // drive ("C:") or a share's name cannot be made and is passed over.
    for (std::size_t end = 1; end <= folder.size(); ++end) {
        if (end < folder.size() && !isSeparator(folder[end]))
            continue;
        const std::wstring part = toWide(folder.substr(0, end));
        if (!isFolder(part) && !CreateDirectoryW(part.c_str(), nullptr)) {
            const DWORD error = GetLastError();
            if (error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED &&
                end == folder.size())
                return win32ErrorText(error);
        }
    }
    return isFolder(toWide(folder)) ? std::string() : win32ErrorText(ERROR_PATH_NOT_FOUND);
}

} // namespace kelvane
