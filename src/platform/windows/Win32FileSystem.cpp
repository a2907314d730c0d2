#include "Win32FileSystem.h"

#include "Win32ErrorText.h"
#include "Win32Wide.h"

#include <atomic>
#include <windows.h>

namespace kelvane {

namespace {

// A file handle closed on every path out of a scope.
class File final {
public:
    explicit File(HANDLE handle)
        : m_handle(handle) {}
    ~File() { close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }
    // Closes now and reports the result.
    bool close() {
        if (!isOpen())
            return true;
        const bool closed = CloseHandle(m_handle) != 0;
        m_handle = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE m_handle;
};

bool isMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::atomic<unsigned> g_tempCounter{0};

std::string tempPathFor(const std::string& path) {
    return path + ".tmp-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(g_tempCounter.fetch_add(1));
}

// A new temporary file beside `path`; its name goes to `temp`. INVALID_HANDLE_VALUE with
// the last error set when none can be made.
HANDLE createTemp(const std::string& path, std::wstring& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = toWide(tempPathFor(path));
        const HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

bool writeAll(HANDLE file, const std::string& contents) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const DWORD chunk = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

bool Win32FileSystem::exists(const std::string& path) {
    return GetFileAttributesW(toWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

FileSystemPort::ReadResult Win32FileSystem::readFile(const std::string& path,
                                                     std::size_t maxBytes) {
    ReadResult result;
    File file(CreateFileW(toWide(path).c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.isOpen()) {
        result.status = isMissing(GetLastError()) ? ReadStatus::Missing : ReadStatus::Failed;
        return result;
    }
    LARGE_INTEGER size{};
    if (GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.get(), &size) ||
        static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
        result.status = ReadStatus::Failed;
        return result;
    }
    result.bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) {
            result.status = ReadStatus::Failed;
            result.bytes.clear();
            return result;
        }
        if (got == 0)
            break;
        // The file may grow while it is read; the limit still holds.
        if (result.bytes.size() + got > maxBytes) {
            result.status = ReadStatus::Failed;
            result.bytes.clear();
            return result;
        }
        result.bytes.append(buffer, got);
    }
    result.status = ReadStatus::Ok;
    return result;
}

std::string Win32FileSystem::checkReplace(const std::string& path) {
    const std::wstring wide = toWide(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return "not a regular file";
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return win32ErrorText(ERROR_ACCESS_DENIED);
        File existing(CreateFileW(wide.c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!existing.isOpen())
            return win32ErrorText(GetLastError());
        if (GetFileType(existing.get()) != FILE_TYPE_DISK)
            return "not a regular file";
    } else if (!isMissing(GetLastError())) {
        return win32ErrorText(GetLastError());
    }
    // Whether a file may be created beside it shows only by creating one.
    File probe(CreateFileW(toWide(tempPathFor(path)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!probe.isOpen())
        return win32ErrorText(GetLastError());
    return {};
}

std::string Win32FileSystem::replaceFile(const std::string& path, const std::string& contents) {
    const std::string reason = checkReplace(path);
    if (!reason.empty())
        return reason;
    const std::wstring target = toWide(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool replacing = attributes != INVALID_FILE_ATTRIBUTES;

    std::wstring temp;
    File file(createTemp(path, temp));
    if (!file.isOpen())
        return win32ErrorText(GetLastError());

    auto fail = [&temp, &file](DWORD error) {
        file.close();
        DeleteFileW(temp.c_str());
        return win32ErrorText(error);
    };
    if (!writeAll(file.get(), contents) || !FlushFileBuffers(file.get()))
        return fail(GetLastError());
    if (!file.close())
        return fail(GetLastError());

    // ReplaceFileW keeps the old file's attributes on Windows but not under Wine 8: give
    // them to the new file first (read-only files never get here).
    if (replacing)
        SetFileAttributesW(temp.c_str(),
                           attributes &
                               (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED));
    const bool placed =
        replacing ? ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                                 REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                  : MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
    if (!placed)
        return fail(GetLastError());
    return {};
}

} // namespace kelvane
