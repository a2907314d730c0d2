#pragma once

// What the trigger adapters' tests share: the message loop run until something happened, and
// real processes of watched_program (next to the test), started under names of the test's
// own and ended at the end of the case.

#include "ProcessWatchPort.h"

#include <algorithm>
#include <functional>
#include <gmock/gmock.h>
#include <string>
#include <vector>
#include <windows.h>

namespace kelvane::testing {

constexpr DWORD kWaitMs = 10000;

// Runs this thread's messages until `done` holds or `timeoutMs` has passed; `done` is asked
// after each turn of messages, and every 20 ms when none come.
inline bool pumpUntil(const std::function<bool()>& done, DWORD timeoutMs = kWaitMs) {
    const ULONGLONG until = GetTickCount64() + timeoutMs;
    while (!done()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= until)
            return false;
        const ULONGLONG turnMs = std::min<ULONGLONG>(until - now, 20);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(turnMs), QS_ALLINPUT);
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

// Lets the message loop run a while, for a callback that must not come.
inline void settle() {
    pumpUntil([] { return false; }, 200);
}

// The folder of the running test executable, with its trailing backslash.
inline std::wstring testFolder() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

// A process of the test, ended at the end of the case if it still runs.
class Child final {
public:
    // `arguments` follow the program's path on its command line.
    Child(const std::wstring& program, const std::wstring& arguments) {
        std::wstring commandLine = L"\"" + program + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        m_isRunning = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                                     0, nullptr, nullptr, &startup, &m_info) != 0;
        if (!m_isRunning)
            ADD_FAILURE() << "CreateProcess failed: error " << GetLastError();
    }
    ~Child() {
        if (m_isRunning) {
            end();
            CloseHandle(m_info.hProcess);
            CloseHandle(m_info.hThread);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool isRunning() const { return m_isRunning; }
    ProcessId pid() const { return m_info.dwProcessId; }
    // Ends it as Task Manager does, and waits for the end.
    void end() {
        TerminateProcess(m_info.hProcess, 1);
        waitForEnd();
    }
    bool waitForEnd() { return WaitForSingleObject(m_info.hProcess, kWaitMs) == WAIT_OBJECT_0; }

private:
    bool m_isRunning = false;
    PROCESS_INFORMATION m_info{};
};

// Copies of watched_program under names that no other program has ("kvpair-1234.exe", 1234
// this test's process id), removed again at the end.
class ProgramCopies final {
public:
    ProgramCopies() {
        wchar_t folder[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, folder);
        m_folder = folder;
    }
    ~ProgramCopies() {
        for (const std::wstring& copy : m_copies)
            DeleteFileW(copy.c_str());
    }
    ProgramCopies(const ProgramCopies&) = delete;
    ProgramCopies& operator=(const ProgramCopies&) = delete;

    // The name `base` gets, without ".exe".
    static std::wstring nameOf(const std::wstring& base) {
        return base + L"-" + std::to_wstring(GetCurrentProcessId());
    }
    static std::string utf8NameOf(const std::wstring& base) {
        const std::wstring name = nameOf(base);
        return std::string(name.begin(), name.end()); // ASCII
    }

    // The path of the copy named after `base`, made on the first call.
    std::wstring copy(const std::wstring& base) {
        const std::wstring path = m_folder + nameOf(base) + L".exe";
        for (const std::wstring& made : m_copies)
            if (made == path)
                return path;
        const std::wstring original = testFolder() + L"watched_program.exe";
        EXPECT_TRUE(CopyFileW(original.c_str(), path.c_str(), FALSE)) << "error " << GetLastError();
        m_copies.push_back(path);
        return path;
    }

private:
    std::wstring m_folder;
    std::vector<std::wstring> m_copies;
};

} // namespace kelvane::testing
