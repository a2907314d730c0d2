#include "ProgramDriver.h"

#include "Ui.h"
#include "Win32Wide.h"

#include <commctrl.h>
#include <fstream>
#include <iterator>

namespace kelvane::testing {

std::wstring windowsPathOf(const std::string& hostPath) {
    std::wstring path = L"Z:" + toWide(hostPath);
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

ProgramFolder::ProgramFolder() {
    wchar_t base[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, base);
    m_path = std::wstring(base) + L"Kelvane \u00dcn\u00efc\u00f8d\u00e9 \u6642\u8a08 " +
             std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount());
    CreateDirectoryW(m_path.c_str(), nullptr);
    CopyFileW(windowsPathOf(KELVANE_EXE).c_str(), executable().c_str(), FALSE);
}

ProgramFolder::~ProgramFolder() {
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW((m_path + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name != L"." && name != L"..") {
                SetFileAttributesW((m_path + L"\\" + name).c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW((m_path + L"\\" + name).c_str());
            }
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    RemoveDirectoryW(m_path.c_str());
}

void ProgramFolder::copySkins() const {
    std::wstring bin = windowsPathOf(KELVANE_EXE);
    bin.resize(bin.find_last_of(L'\\'));
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW((bin + L"\\*.bskn").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        CopyFileW((bin + L"\\" + entry.cFileName).c_str(),
                  (m_path + L"\\" + entry.cFileName).c_str(), FALSE);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

bool ProgramFolder::hasSettings() const {
    return GetFileAttributesW(settingsFile().c_str()) != INVALID_FILE_ATTRIBUTES;
}

void ProgramFolder::writeSettings(const std::string& contents) const {
    const HANDLE file = CreateFileW(settingsFile().c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr);
    CloseHandle(file);
}

namespace {

std::string readWhole(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::string contents;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        contents.append(buffer, got);
    CloseHandle(file);
    return contents;
}

// A new file the started program may inherit as its standard output or error.
HANDLE inheritableFile(const std::wstring& path) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

std::string ProgramFolder::readSettings() const {
    return readWhole(settingsFile());
}

ProgramRun::ProgramRun(const ProgramFolder& folder, const std::wstring& arguments) {
    std::wstring commandLine = L"\"" + folder.executable() + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    static int runs = 0;
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring stem = std::wstring(temp) + L"kelvane-run-" +
                              std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++runs);
    m_outputFile = stem + L".out";
    m_errorFile = stem + L".err";
    HANDLE output = inheritableFile(m_outputFile);
    HANDLE errors = inheritableFile(m_errorFile);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = errors;
    CreateProcessW(folder.executable().c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                   nullptr, folder.path().c_str(), &startup, &m_info);
    CloseHandle(output);
    CloseHandle(errors);
}

ProgramRun::~ProgramRun() {
    kill();
    if (m_info.hProcess) {
        CloseHandle(m_info.hProcess);
        CloseHandle(m_info.hThread);
    }
    DeleteFileW(m_outputFile.c_str());
    DeleteFileW(m_errorFile.c_str());
}

std::string ProgramRun::output() const {
    return readWhole(m_outputFile);
}

std::string ProgramRun::errors() const {
    return readWhole(m_errorFile);
}

bool ProgramRun::running() const {
    return m_info.hProcess && WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT;
}

DWORD ProgramRun::waitForExit(DWORD timeoutMs) const {
    if (!m_info.hProcess || WaitForSingleObject(m_info.hProcess, timeoutMs) != WAIT_OBJECT_0)
        return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(m_info.hProcess, &code);
    return code;
}

void ProgramRun::kill() {
    if (running()) {
        TerminateProcess(m_info.hProcess, 1);
        WaitForSingleObject(m_info.hProcess, 5000);
    }
}

bool waitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const ULONGLONG until = GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition())
            return true;
        if (GetTickCount64() >= until)
            return false;
        Sleep(20);
    }
}

namespace {

struct Search {
    const wchar_t* windowClass;
    DWORD processId;
    bool visibleOnly;
    std::vector<HWND> found;
};

BOOL CALLBACK collect(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<Search*>(lParam);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (lstrcmpW(name, search.windowClass) == 0 &&
        (search.processId == 0 || owner == search.processId) &&
        (!search.visibleOnly || IsWindowVisible(window)))
        search.found.push_back(window);
    return TRUE;
}

} // namespace

std::vector<HWND> topWindows(const wchar_t* windowClass, DWORD processId, bool visibleOnly) {
    Search search{windowClass, processId, visibleOnly, {}};
    EnumWindows(&collect, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND waitForTopWindow(const wchar_t* windowClass, DWORD processId, DWORD timeoutMs) {
    HWND found = nullptr;
    waitUntil(
        [&] {
            const auto windows = topWindows(windowClass, processId);
            found = windows.empty() ? nullptr : windows.front();
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

HWND control(HWND top, const wchar_t* name) {
    return win32::findByName(top, name);
}

std::string textOf(HWND window) {
    wchar_t text[1024] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        5000, &length);
    return toUtf8(std::wstring(text, length));
}

void click(HWND button) {
    // Posted: a click that opens a modal box must not hold the driver.
    PostMessageW(button, BM_CLICK, 0, 0);
}

void command(HWND window, int id) {
    PostMessageW(window, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

void pickTab(HWND tabs, int index) {
    // Another process cannot ask where the tabs are (TCM_GETITEMRECT), so the click moves
    // along the strip from its right end until it lands on the tab (the tabs right of it are
    // picked on the way).
    RECT area{};
    GetClientRect(tabs, &area);
    for (int x = static_cast<int>(area.right) - 2;
         x > 0 && SendMessageW(tabs, TCM_GETCURSEL, 0, 0) != index; x -= 8) {
        SendMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 10));
        SendMessageW(tabs, WM_LBUTTONUP, 0, MAKELPARAM(x, 10));
    }
}

} // namespace kelvane::testing
