#pragma once

// What the front end's tests in this process share: the message pump, clicks and reads, and
// the main window as the program makes it, over the countdown with fake ports.

#include "Desktop.h"
#include "FakeTickCount.h"
#include "GeneralSettings.h"
#include "MainWindow.h"
#include "SchedulerRig.h"
#include "Ui.h"
#include "Win32Wide.h"

#include <commctrl.h>
#include <gmock/gmock.h>
#include <string>
#include <vector>

namespace kelvane::testing {

inline void pumpFor(DWORD ms) {
    const ULONGLONG until = GetTickCount64() + ms;
    MSG message{};
    for (;;) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= until)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(until - now), QS_ALLINPUT);
    }
}

inline void clickNow(HWND button) {
    SendMessageW(button, BM_CLICK, 0, 0);
}

inline bool isChecked(HWND box) {
    return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

inline int currentTab(HWND tabs) {
    return static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
}

// Pumps until `condition` holds or `timeoutMs` has passed; whether it held. What the screen
// shows can lag: a window of the test before may still be on its way off the display.
template <typename Condition> bool pumpUntil(Condition condition, DWORD timeoutMs = 3000) {
    const ULONGLONG until = GetTickCount64() + timeoutMs;
    while (!condition()) {
        if (GetTickCount64() >= until)
            return false;
        pumpFor(20);
    }
    return true;
}

// The colour shown at (x, y) of `window`'s client area.
inline COLORREF shownAt(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF shown = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return shown;
}

// A skin the build packed (KELVANE_SKIN_DIR, a path of the machine Wine runs on).
inline std::string packedSkin(const char* name) {
    std::string path = std::string("Z:") + KELVANE_SKIN_DIR + "/" + name;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

inline std::string readBytes(const std::string& path) {
    std::string bytes;
    HANDLE file = CreateFileW(toWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    char buffer[4096];
    DWORD got = 0;
    while (file != INVALID_HANDLE_VALUE && ReadFile(file, buffer, sizeof buffer, &got, nullptr) &&
           got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

// A folder of this test with letters outside every ANSI code page, removed with its files.
class TempFolder final {
public:
    TempFolder() {
        wchar_t base[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, base);
        m_path = toUtf8(base) + "Skins \xc3\xa9t\xc3\xa9 " + std::to_string(GetCurrentProcessId());
        CreateDirectoryW(toWide(m_path).c_str(), nullptr);
    }
    ~TempFolder() {
        for (const std::string& file : m_files)
            DeleteFileW(toWide(file).c_str());
        RemoveDirectoryW(toWide(m_path).c_str());
    }
    const std::string& path() const { return m_path; }
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string file = m_path + "\\" + name;
        HANDLE handle = CreateFileW(toWide(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(handle);
        m_files.push_back(file);
        return file;
    }

private:
    std::string m_path;
    std::vector<std::string> m_files;
};

// The main window as the program makes it, over the countdown with fake ports.
class MainWindowTest : public ::testing::Test, public SchedulerRig {
protected:
    MainWindowTest()
        : window({scheduler, general, messages, tickCount, desktop.look, desktop.pictures,
                  desktop.application}) {
        window.setPageEnteredHandler(
            [this](Page page) { entered.push_back(toWide(pageRow(page).name)); });
        window.showTrayIcon();
        runCreationSteps();
        window.showAtStart();
        pumpFor(50);
    }

    HWND named(const wchar_t* name) { return win32::findByName(window.hwnd(), name); }
    // Posted as the tray menu posts its choice, then run.
    void menu(int id) {
        PostMessageW(window.hwnd(), WM_COMMAND, static_cast<WPARAM>(id), 0);
        pumpFor(50);
    }

    win32::Desktop desktop;
    GeneralSettings general;
    FakeTickCount tickCount;
    win32::MainWindow window;
    std::vector<std::wstring> entered;
};

} // namespace kelvane::testing
