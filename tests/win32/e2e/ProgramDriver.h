#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>
#include <windows.h>

namespace kelvane::testing {

// Drives the real kelvane.exe from another process, as UI Automation would: windows found by
// class and title, controls by object name (the window property of Ui.h) or id, buttons
// pressed with BM_CLICK, texts read with WM_GETTEXT, menu commands sent as WM_COMMAND.

// A folder of its own with letters outside every ANSI code page in its name, holding a copy
// of kelvane.exe (and so its settings.ini); removed with everything in it.
class ProgramFolder final {
public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::wstring& path() const { return m_path; }
    std::wstring executable() const { return m_path + L"\\kelvane.exe"; }
    std::wstring settingsFile() const { return m_path + L"\\settings.ini"; }
    bool hasSettings() const;
    void writeSettings(const std::string& contents) const;
    std::string readSettings() const;
    // Copies the skins the build packed beside kelvane.exe into the folder.
    void copySkins() const;

private:
    std::wstring m_path;
};

// One start of the program, ended (killed) with the object if it still runs. Its standard
// output and error go to files of its own, read with output() and errors().
class ProgramRun final {
public:
    ProgramRun(const ProgramFolder& folder, const std::wstring& arguments = L"");
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    DWORD processId() const { return m_info.dwProcessId; }
    bool running() const;
    // The exit code once it has ended within `timeoutMs`; STILL_ACTIVE otherwise.
    DWORD waitForExit(DWORD timeoutMs) const;
    void kill();
    std::string output() const;
    std::string errors() const;

private:
    PROCESS_INFORMATION m_info{};
    std::wstring m_outputFile;
    std::wstring m_errorFile;
};

// Polls `condition` every 20 ms until it holds or `timeoutMs` has passed.
bool waitUntil(const std::function<bool()>& condition, DWORD timeoutMs);

// The visible top-level windows of class `windowClass` (of process `processId`, 0: any).
std::vector<HWND> topWindows(const wchar_t* windowClass, DWORD processId = 0,
                             bool visibleOnly = true);
// The first of them, waiting up to `timeoutMs`; null when none came.
HWND waitForTopWindow(const wchar_t* windowClass, DWORD processId, DWORD timeoutMs);

// A control below `top` by object name; null when there is none.
HWND control(HWND top, const wchar_t* name);
std::string textOf(HWND window);
void click(HWND button);
void command(HWND window, int id);
// Picks tab `index` of the tab control `tabs` as clicks do, the tabs right of it on the way.
void pickTab(HWND tabs, int index);

// The Windows path of a path of the machine Wine runs on (its Z: drive).
std::wstring windowsPathOf(const std::string& hostPath);

} // namespace kelvane::testing
