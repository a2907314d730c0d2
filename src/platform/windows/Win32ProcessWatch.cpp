#include "Win32ProcessWatch.h"

#include "Win32ErrorText.h"
#include "Win32Wide.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <windows.h>
// After <windows.h>, whose types they use.
#include <tlhelp32.h>
#include <winternl.h>

namespace kelvane {

namespace {

// OpenProcess's error for an id that no process has; also what follow() says of a process
// that turns out not to be one of the name.
constexpr DWORD kNoSuchProcess = ERROR_INVALID_PARAMETER;

// NtQueryInformationProcess's class for the command line (Windows 8.1), which the headers of
// MinGW-w64 do not name.
constexpr int kProcessCommandLineInformation = 60;
constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);

// Why the watch of `subject` ("process 42", "\"notepad\"") could not begin, from the system's
// error code; `noSuchProcess` says it when no such process runs.
ProcessWatchPort::Started failed(DWORD error, const std::string& subject,
                                 const std::string& noSuchProcess) {
    ProcessWatchPort::Started started;
    switch (error) {
    case kNoSuchProcess:
        started.failure = WatchFailure::NoSuchProcess;
        started.message = noSuchProcess;
        break;
    case ERROR_ACCESS_DENIED:
        started.failure = WatchFailure::NotPermitted;
        started.message = "The system does not let Kelvane PRO watch " + subject +
                          " (it belongs to another user or to the system).";
        break;
    default: {
        // The system's texts end with a full stop of their own ("Not enough memory
        // resources are available to process this command.").
        std::string why = win32ErrorText(error);
        if (why.empty() || why.back() != '.')
            why += '.';
        started.failure = WatchFailure::SystemError;
        started.message = "Kelvane PRO cannot watch " + subject + ": " + why;
        break;
    }
    }
    return started;
}

// A handle that closes itself.
class Handle final {
public:
    explicit Handle(HANDLE handle = nullptr)
        : m_handle(handle) {}
    ~Handle() {
        if (m_handle)
            CloseHandle(m_handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE get() const { return m_handle; }
    HANDLE release() { return std::exchange(m_handle, nullptr); }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    HANDLE m_handle;
};

std::wstring fileNameOf(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

std::wstring withoutExe(std::wstring name) {
    constexpr int kSuffix = 4;
    if (name.size() > kSuffix && CompareStringOrdinal(name.c_str() + name.size() - kSuffix, kSuffix,
                                                      L".exe", kSuffix, TRUE) == CSTR_EQUAL)
        name.resize(name.size() - kSuffix);
    return name;
}

// Whether the executable `path` (a path or a file name) answers to `name`.
bool answersTo(const std::wstring& path, const std::wstring& name) {
    const std::wstring file = withoutExe(fileNameOf(path));
    const std::wstring asked = withoutExe(fileNameOf(name));
    return !asked.empty() &&
           CompareStringOrdinal(file.c_str(), static_cast<int>(file.size()), asked.c_str(),
                                static_cast<int>(asked.size()), TRUE) == CSTR_EQUAL;
}

std::optional<std::wstring> imagePathOf(HANDLE process) {
    // Long paths need more than MAX_PATH; most need no more.
    for (const DWORD capacity : {DWORD{MAX_PATH}, DWORD{32768}}) {
        std::wstring path(capacity, L'\0');
        DWORD length = capacity;
        if (QueryFullProcessImageNameW(process, 0, path.data(), &length)) {
            path.resize(length);
            return path;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            break;
    }
    return std::nullopt;
}

std::optional<std::wstring> commandLineOf(HANDLE process) {
    ULONG size = 1024;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // UNICODE_STRING and its text after it, aligned for the pointer it holds.
        std::unique_ptr<ULONG_PTR[]> buffer(new ULONG_PTR[size / sizeof(ULONG_PTR) + 1]);
        ULONG needed = 0;
        const NTSTATUS status = NtQueryInformationProcess(
            process, static_cast<PROCESSINFOCLASS>(kProcessCommandLineInformation), buffer.get(),
            size, &needed);
        if (status == kInfoLengthMismatch && needed > size) {
            size = needed;
            continue;
        }
        if (status < 0)
            return std::nullopt;
        const auto* text = reinterpret_cast<const UNICODE_STRING*>(buffer.get());
        return std::wstring(text->Buffer, text->Length / sizeof(wchar_t));
    }
    return std::nullopt;
}

// The token's user of `process`, as GetTokenInformation gives it; empty when unknown.
std::unique_ptr<BYTE[]> tokenUserOf(HANDLE process) {
    HANDLE opened = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &opened))
        return nullptr;
    const Handle token(opened);
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    if (size == 0)
        return nullptr;
    std::unique_ptr<BYTE[]> user(new BYTE[size]);
    if (!GetTokenInformation(token.get(), TokenUser, user.get(), size, &size))
        return nullptr;
    return user;
}

bool isSameUser(const BYTE* one, const BYTE* other) {
    return one && other &&
           EqualSid(reinterpret_cast<const TOKEN_USER*>(one)->User.Sid,
                    reinterpret_cast<const TOKEN_USER*>(other)->User.Sid);
}

// Calls `visit` with each process of a snapshot: ERROR_SUCCESS, or the error that left
// the snapshot untaken.
template <typename Visit> DWORD forEachProcess(Visit visit) {
    const HANDLE taken = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (taken == INVALID_HANDLE_VALUE)
        return GetLastError();
    const Handle snapshot(taken);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
         more = Process32NextW(snapshot.get(), &entry))
        visit(entry);
    return ERROR_SUCCESS;
}

struct WindowTitle {
    std::wstring text;
    bool isOwned;
};

BOOL CALLBACK noteWindowTitle(HWND window, LPARAM found) {
    if (!IsWindowVisible(window))
        return TRUE;
    // Of another process's window, the caption kept for it: no message is sent, so a program
    // that hangs cannot hang this one.
    wchar_t text[512];
    const int length = GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    if (length <= 0)
        return TRUE;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    const bool isOwned = GetWindow(window, GW_OWNER) != nullptr;
    auto& titles = *reinterpret_cast<std::map<ProcessId, WindowTitle>*>(found);
    const auto [title, isNew] =
        titles.try_emplace(pid, WindowTitle{{text, text + length}, isOwned});
    // A program's main window may be owned (by a hidden window of its own that stands for it
    // on the taskbar); one that is not is still the likelier main window.
    if (!isNew && title->second.isOwned && !isOwned)
        title->second = WindowTitle{{text, text + length}, false};
    return TRUE;
}

// The title of one visible top-level window of each process that has one.
std::map<ProcessId, std::string> windowTitles() {
    std::map<ProcessId, WindowTitle> titles;
    EnumWindows(&noteWindowTitle, reinterpret_cast<LPARAM>(&titles));
    std::map<ProcessId, std::string> texts;
    for (const auto& [pid, title] : titles)
        texts.emplace(pid, toUtf8(title.text));
    return texts;
}

// One watch: a handle and a wait per followed process; for a name, the processes found
// again when the last one has ended.
class Win32Watch final : public ProcessWatch {
public:
    Win32Watch(std::wstring name, ProcessWatchPort::Ended ended, Win32UiQueue::Poster poster)
        : m_name(std::move(name))
        , m_ended(std::move(ended))
        , m_poster(std::move(poster))
        , m_self(std::make_shared<Win32Watch*>(this)) {}

    ~Win32Watch() override {
        for (auto& [pid, followed] : m_followed)
            stopFollowing(followed);
    }

    Win32Watch(const Win32Watch&) = delete;
    Win32Watch& operator=(const Win32Watch&) = delete;

    std::vector<ProcessId> watchedProcesses() const override {
        std::vector<ProcessId> pids;
        for (const auto& [pid, followed] : m_followed)
            pids.push_back(pid);
        return pids;
    }

    // Follows `pid`: ERROR_SUCCESS when it does, else the system's error code
    // (kNoSuchProcess when nothing of that id, or for a name nothing of it, runs).
    DWORD follow(ProcessId pid) {
        Handle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
        if (!process)
            return GetLastError();
        if (!m_name.empty()) {
            // For a name only what still runs counts; and the id may have passed to another
            // program since the snapshot (the handle holds on to whichever it found).
            if (WaitForSingleObject(process.get(), 0) != WAIT_TIMEOUT)
                return kNoSuchProcess;
            const auto image = imagePathOf(process.get());
            if (image && !answersTo(*image, m_name))
                return kNoSuchProcess;
        }
        Followed followed;
        followed.signal = std::make_unique<Signal>(Signal{m_poster, m_self, pid});
        // The callback only posts, so it may run on the wait's own thread.
        if (!RegisterWaitForSingleObject(&followed.wait, process.get(), &processSignalled,
                                         followed.signal.get(), INFINITE,
                                         WT_EXECUTEONLYONCE | WT_EXECUTEINWAITTHREAD))
            return GetLastError();
        followed.process = process.release();
        m_followed.emplace(pid, std::move(followed));
        return ERROR_SUCCESS;
    }

    // Follows every running process of the name: false when there is none to follow, with the
    // error of the last that could not be followed (kNoSuchProcess when none ran).
    bool followNamed(DWORD& error) {
        error = kNoSuchProcess;
        std::vector<ProcessId> named;
        const DWORD snapshot = forEachProcess([&](const PROCESSENTRY32W& entry) {
            if (entry.th32ProcessID != 0 && answersTo(entry.szExeFile, m_name))
                named.push_back(entry.th32ProcessID);
        });
        if (snapshot != ERROR_SUCCESS)
            error = snapshot;
        for (const ProcessId pid : named) {
            if (m_followed.count(pid) != 0)
                continue;
            if (const DWORD failure = follow(pid);
                failure != ERROR_SUCCESS && failure != kNoSuchProcess)
                error = failure;
        }
        return !m_followed.empty();
    }

private:
    // What the wait's callback holds, on the thread pool's thread.
    struct Signal {
        Win32UiQueue::Poster poster;
        std::weak_ptr<Win32Watch*> watch;
        ProcessId pid;
    };

    struct Followed {
        HANDLE process = nullptr;
        HANDLE wait = nullptr;
        std::unique_ptr<Signal> signal;
    };

    static void CALLBACK processSignalled(void* context, BOOLEAN /*timedOut*/) {
        const auto* signal = static_cast<const Signal*>(context);
        // The watch is only touched on the user-interface thread, where it is also
        // destroyed: there the weak pointer tells whether it still is.
        signal->poster.post([watch = signal->watch, pid = signal->pid] {
            if (const auto alive = watch.lock())
                (*alive)->processEnded(pid);
        });
    }

    static void stopFollowing(Followed& followed) {
        // Waits for a callback that runs, so that its Signal outlives it.
        UnregisterWaitEx(followed.wait, INVALID_HANDLE_VALUE);
        CloseHandle(followed.process);
    }

    void processEnded(ProcessId pid) {
        const auto found = m_followed.find(pid);
        if (found == m_followed.end())
            return;
        stopFollowing(found->second);
        m_followed.erase(found);
        if (!m_followed.empty())
            return;
        DWORD error = ERROR_SUCCESS;
        if (!m_name.empty() && followNamed(error))
            return; // started again meanwhile
        if (!m_ended)
            return;
        // The callback may destroy this watch: nothing of it is touched after.
        const ProcessWatchPort::Ended ended = std::exchange(m_ended, nullptr);
        ended();
    }

    std::wstring m_name; // empty when one process id is watched
    ProcessWatchPort::Ended m_ended;
    Win32UiQueue::Poster m_poster;
    std::map<ProcessId, Followed> m_followed;
    std::shared_ptr<Win32Watch*> m_self;
};

} // namespace

std::vector<RunningProgram> Win32ProcessWatch::runningPrograms() const {
    const std::map<ProcessId, std::string> titles = windowTitles();
    const std::unique_ptr<BYTE[]> user = tokenUserOf(GetCurrentProcess());
    std::vector<RunningProgram> programs;
    forEachProcess([&](const PROCESSENTRY32W& entry) {
        // Another user's process, or the system's, cannot be opened (or its token read).
        const Handle process(
            OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
        if (!process || !isSameUser(user.get(), tokenUserOf(process.get()).get()))
            return;
        RunningProgram program;
        program.pid = entry.th32ProcessID;
        program.name = toUtf8(entry.szExeFile);
        if (auto commandLine = commandLineOf(process.get()))
            program.commandLine = toUtf8(*commandLine);
        else if (auto image = imagePathOf(process.get()))
            program.commandLine = toUtf8(*image);
        if (const auto title = titles.find(program.pid); title != titles.end())
            program.windowTitle = title->second;
        programs.push_back(std::move(program));
    });
    std::sort(programs.begin(), programs.end(),
              [](const RunningProgram& a, const RunningProgram& b) { return a.pid < b.pid; });
    return programs;
}

ProcessWatchPort::Started Win32ProcessWatch::watchProcess(ProcessId pid, Ended ended) {
    const std::string id = std::to_string(pid);
    auto watch = std::make_unique<Win32Watch>(std::wstring(), std::move(ended), m_ends.poster());
    if (const DWORD error = watch->follow(pid); error != ERROR_SUCCESS)
        return failed(error, "process " + id, noProcessWithIdMessage(id));
    Started started;
    started.watch = std::move(watch);
    return started;
}

ProcessWatchPort::Started Win32ProcessWatch::watchName(const std::string& name, Ended ended) {
    if (name.empty())
        return failed(kNoSuchProcess, {}, kNoProgramNameMessage);
    auto watch = std::make_unique<Win32Watch>(toWide(name), std::move(ended), m_ends.poster());
    if (DWORD error = kNoSuchProcess; !watch->followNamed(error))
        return failed(error, "\"" + name + "\"", noProgramNamedMessage(name));
    Started started;
    started.watch = std::move(watch);
    return started;
}

} // namespace kelvane
