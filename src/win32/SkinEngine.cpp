#include "SkinEngine.h"

#include "Look.h"
#include "SkinLook.h"
#include "Win32ErrorText.h"
#include "Win32Wide.h"

#include <stdexcept>

namespace kelvane::win32 {

namespace {

// The first `limit` bytes of the regular file at `path`; false with the reason when it cannot
// be read. Pipes and devices are refused before they could block the read or never end.
bool readHead(const std::string& path, std::size_t limit, std::string& bytes, std::string& reason) {
    const std::wstring name = toWide(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        reason = "It is a folder";
        return false;
    }
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        reason = win32ErrorText(GetLastError());
        return false;
    }
    bool read = true;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        reason = "It is not a regular file";
        read = false;
    }
    char buffer[64 * 1024];
    while (read && bytes.size() < limit) {
        DWORD got = 0;
        const DWORD wanted = static_cast<DWORD>(std::min(sizeof buffer, limit - bytes.size()));
        if (!ReadFile(file, buffer, wanted, &got, nullptr)) {
            reason = win32ErrorText(GetLastError());
            read = false;
        } else if (got == 0) {
            break;
        } else {
            bytes.append(buffer, got);
        }
    }
    CloseHandle(file);
    return read;
}

} // namespace

SkinEngine::LoadResult SkinEngine::load(const std::string& path) {
    LoadResult result;
    std::string bytes;
    std::string reason;
    if (!readHead(path, SkinContainer::kReadLimit, bytes, reason)) {
        result.status = SkinFileStatus::CannotOpen;
        result.message = skinLoadMessage(result.status, path, reason);
        return result;
    }
    const SkinFileContents contents = readSkinFile(bytes, m_look.builtInSkin());
    result.status = contents.status;
    if (contents.status != SkinFileStatus::Ok) {
        result.message = skinLoadMessage(contents.status, path);
        return result;
    }
    m_look.apply(contents.look);
    if (m_lookChanged)
        m_lookChanged();
    return result;
}

bool SkinEngine::loadCompressedSkin(const std::string& path) {
    const LoadResult result = load(path);
    if (result.status == SkinFileStatus::CannotOpen ||
        result.status == SkinFileStatus::ShorterThanLength)
        throw std::runtime_error(result.message);
    return result.status == SkinFileStatus::Ok;
}

} // namespace kelvane::win32
