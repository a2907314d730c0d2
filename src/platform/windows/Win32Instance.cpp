#include "Win32Instance.h"

#include "Win32ErrorText.h"

#include <cstdint>
#include <sddl.h>
#include <vector>

namespace kelvane {

namespace {

constexpr ULONG_PTR kCommandTag = 0x4B4C5602; // "KLV" 2: a command
constexpr ULONG_PTR kReplyTag = 0x4B4C5603;   // "KLV" 3: its answer
constexpr std::size_t kMaxBytes = 64 * 1024;
constexpr UINT kRunWaiting = WM_APP + 1;
constexpr DWORD kHandOverMs = 5000; // for the instance to take a message at all
constexpr const wchar_t* kReplyClass = L"KelvaneInstanceReply";

// The user of a process's token, as the bytes of its security identifier; empty when it
// cannot be read.
std::vector<unsigned char> userOf(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    std::vector<unsigned char> sid;
    if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
        const auto* bytes = static_cast<const unsigned char*>(user->User.Sid);
        sid.assign(bytes, bytes + GetLengthSid(user->User.Sid));
    }
    CloseHandle(token);
    return sid;
}

std::wstring thisUsersChannel() {
    std::vector<unsigned char> sid = userOf(GetCurrentProcess());
    wchar_t* text = nullptr;
    std::wstring channel = Win32Instance::kChannelPrefix;
    if (!sid.empty() && ConvertSidToStringSidW(sid.data(), &text)) {
        channel += text;
        LocalFree(text);
    }
    return channel;
}

// A window of another process counts only when that process is this user's.
bool isThisUsersWindow(HWND window) {
    DWORD process = 0;
    return window && GetWindowThreadProcessId(window, &process) && runsAsThisUser(process);
}

// What travels: a command as its kind, then the action and the time, each ended by a 0;
// an answer as the running flag, the seconds left (32 bits, little-endian), then the action
// and the error, each ended by a 0.
std::string encodeCommand(const InstanceCommand& command) {
    std::string bytes(1, static_cast<char>(command.kind));
    bytes += command.action;
    bytes += '\0';
    bytes += command.time;
    bytes += '\0';
    return bytes;
}

// The texts ended by 0 from `pos` on; false unless exactly `count` of them fill the rest.
bool readTexts(const std::string& bytes, std::size_t pos, std::vector<std::string>& texts,
               std::size_t count) {
    while (pos < bytes.size()) {
        const std::size_t end = bytes.find('\0', pos);
        if (end == std::string::npos)
            return false;
        texts.push_back(bytes.substr(pos, end - pos));
        pos = end + 1;
    }
    return texts.size() == count;
}

std::optional<InstanceCommand> decodeCommand(const std::string& bytes) {
    std::vector<std::string> texts;
    if (bytes.empty() || static_cast<unsigned char>(bytes[0]) >
                             static_cast<unsigned char>(InstanceCommand::Kind::Status))
        return std::nullopt;
    if (!readTexts(bytes, 1, texts, 2))
        return std::nullopt;
    InstanceCommand command;
    command.kind = static_cast<InstanceCommand::Kind>(bytes[0]);
    command.action = texts[0];
    command.time = texts[1];
    return command;
}

std::string encodeReply(const InstanceReply& reply) {
    std::string bytes(1, reply.running ? '\1' : '\0');
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((reply.secondsLeft >> shift) & 0xFFu);
    bytes += reply.action;
    bytes += '\0';
    bytes += reply.error;
    bytes += '\0';
    bytes += reply.waiting;
    bytes += '\0';
    return bytes;
}

std::optional<InstanceReply> decodeReply(const std::string& bytes) {
    std::vector<std::string> texts;
    if (bytes.size() < 5 || static_cast<unsigned char>(bytes[0]) > 1 ||
        !readTexts(bytes, 5, texts, 3))
        return std::nullopt;
    InstanceReply reply;
    reply.running = bytes[0] == '\1';
    for (int i = 0; i < 4; ++i)
        reply.secondsLeft |= std::uint32_t{static_cast<unsigned char>(bytes[1 + i])} << (8 * i);
    reply.action = texts[0];
    reply.error = texts[1];
    reply.waiting = texts[2];
    return reply;
}

// The bytes of a WM_COPYDATA with `tag` from a window of this user's, or nothing.
std::optional<std::string> copiedBytes(WPARAM from, LPARAM data, ULONG_PTR tag) {
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(data);
    if (!copy || copy->dwData != tag || copy->cbData > kMaxBytes ||
        (copy->cbData > 0 && !copy->lpData) || !isThisUsersWindow(reinterpret_cast<HWND>(from)))
        return std::nullopt;
    return std::string(static_cast<const char*>(copy->lpData), copy->cbData);
}

bool sendCopy(HWND to, HWND from, ULONG_PTR tag, const std::string& bytes, DWORD_PTR& result) {
    COPYDATASTRUCT copy{};
    copy.dwData = tag;
    copy.cbData = static_cast<DWORD>(bytes.size());
    copy.lpData = const_cast<char*>(bytes.data());
    return SendMessageTimeoutW(to, WM_COPYDATA, reinterpret_cast<WPARAM>(from),
                               reinterpret_cast<LPARAM>(&copy), SMTO_ABORTIFHUNG, kHandOverMs,
                               &result) != 0;
}

void registerClass(const wchar_t* name, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &windowClass))
        return;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

bool mutexExists(const std::wstring& name) {
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, name.c_str());
    if (!mutex)
        return GetLastError() != ERROR_FILE_NOT_FOUND;
    CloseHandle(mutex);
    return true;
}

// The sender's end: a message-only window that takes the instance's answer.
struct AnswerWindow {
    HWND window = nullptr;
    HWND channel = nullptr; // answers come only from here
    std::optional<InstanceReply> reply;

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<AnswerWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_COPYDATA && self && reinterpret_cast<HWND>(wParam) == self->channel) {
            const std::optional<std::string> bytes = copiedBytes(wParam, lParam, kReplyTag);
            std::optional<InstanceReply> reply = bytes ? decodeReply(*bytes) : std::nullopt;
            if (!reply)
                return FALSE;
            self->reply = std::move(reply);
            return TRUE;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};

} // namespace

bool runsAsThisUser(DWORD processId) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process)
        return false;
    const std::vector<unsigned char> theirs = userOf(process);
    CloseHandle(process);
    const std::vector<unsigned char> ours = userOf(GetCurrentProcess());
    return !ours.empty() && theirs == ours;
}

// The instance's end: the channel window and the commands accepted but not yet carried out.
class Win32Instance::Channel final {
public:
    Channel(const std::wstring& name, Handler handler)
        : m_handler(std::move(handler)) {
        registerClass(kWindowClass, &Channel::procedure);
        m_window = CreateWindowExW(0, kWindowClass, name.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
        if (m_window)
            SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~Channel() {
        if (m_window) {
            SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
            DestroyWindow(m_window);
        }
    }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    HWND window() const { return m_window; }

private:
    struct Waiting {
        InstanceCommand command;
        HWND answerTo;
    };

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<Channel*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == WM_COPYDATA)
            return self->accept(wParam, lParam);
        if (self && message == kRunWaiting) {
            self->runWaiting();
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    LRESULT accept(WPARAM from, LPARAM data) {
        const std::optional<std::string> bytes = copiedBytes(from, data, kCommandTag);
        const std::optional<InstanceCommand> command = bytes ? decodeCommand(*bytes) : std::nullopt;
        if (!command)
            return FALSE;
        // Carried out once the sender has its acceptance: a command may open a box, and the
        // sender must not wait inside SendMessage for the user to close it.
        m_waiting.push_back({*command, reinterpret_cast<HWND>(from)});
        PostMessageW(m_window, kRunWaiting, 0, 0);
        return TRUE;
    }

    void runWaiting() {
        std::vector<Waiting> waiting;
        waiting.swap(m_waiting);
        for (const Waiting& one : waiting) {
            const HWND channel = m_window;
            const HWND answerTo = one.answerTo;
            m_handler(one.command, [channel, answerTo](const InstanceReply& reply) {
                DWORD_PTR taken = 0;
                sendCopy(answerTo, channel, kReplyTag, encodeReply(reply), taken);
            });
        }
    }

    Handler m_handler;
    HWND m_window = nullptr;
    std::vector<Waiting> m_waiting;
};

Win32Instance::Win32Instance(std::wstring channel, DWORD answerTimeoutMs)
    : m_channel(channel.empty() ? thisUsersChannel() : std::move(channel))
    , m_answerTimeoutMs(answerTimeoutMs) {}

Win32Instance::~Win32Instance() {
    m_served.reset();
    if (m_mutex)
        CloseHandle(m_mutex);
}

HWND Win32Instance::channelWindow() const {
    return m_served ? m_served->window() : nullptr;
}

InstancePort::ClaimResult Win32Instance::claim(Handler handler) {
    if (m_served)
        return {Claim::Serving, {}};
    // Held until the port goes: while it exists, this process is the session's program.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, (L"Local\\" + m_channel).c_str());
    if (!mutex)
        return {Claim::Unavailable, "no session channel: " + win32ErrorText(GetLastError())};
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return {Claim::Elsewhere, {}};
    }
    auto served = std::make_unique<Channel>(m_channel, std::move(handler));
    if (!served->window()) {
        const DWORD error = GetLastError();
        CloseHandle(mutex);
        return {Claim::Unavailable, "no session channel: " + win32ErrorText(error)};
    }
    m_mutex = mutex;
    m_served = std::move(served);
    return {Claim::Serving, {}};
}

std::optional<InstanceReply> Win32Instance::send(const InstanceCommand& command) {
    const std::wstring mutexName = L"Local\\" + m_channel;
    const ULONGLONG until = GetTickCount64() + m_answerTimeoutMs;
    InstanceReply failed;
    failed.error = "the running Kelvane did not answer";

    // The instance makes its window just after its mutex: while the mutex stands without a
    // window, it is on its way.
    HWND channel = nullptr;
    for (;;) {
        channel = FindWindowExW(HWND_MESSAGE, nullptr, kWindowClass, m_channel.c_str());
        if (channel)
            break;
        if (!mutexExists(mutexName))
            return std::nullopt;
        if (GetTickCount64() >= until)
            return failed;
        Sleep(20);
    }
    if (!isThisUsersWindow(channel)) {
        failed.error = "the window that claims this session is not this user's";
        return failed;
    }

    registerClass(kReplyClass, &AnswerWindow::procedure);
    AnswerWindow answer;
    answer.channel = channel;
    answer.window = CreateWindowExW(0, kReplyClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
    if (!answer.window) {
        failed.error = "no window for the answer: " + win32ErrorText(GetLastError());
        return failed;
    }
    SetWindowLongPtrW(answer.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&answer));

    // A plain start brings the running window forward: the foreground is ours to give.
    DWORD process = 0;
    GetWindowThreadProcessId(channel, &process);
    AllowSetForegroundWindow(process);

    std::optional<InstanceReply> result;
    DWORD_PTR accepted = FALSE;
    if (!sendCopy(channel, answer.window, kCommandTag, encodeCommand(command), accepted)) {
        // Gone meanwhile: claim again. Still there: it hangs.
        if (mutexExists(mutexName))
            result = failed;
    } else if (accepted != TRUE) {
        failed.error = "the running Kelvane refused the command";
        result = failed;
    } else {
        while (!answer.reply && IsWindow(channel)) {
            const ULONGLONG now = GetTickCount64();
            if (now >= until)
                break;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(until - now),
                                      QS_ALLINPUT);
            MSG message{};
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        result = answer.reply ? *answer.reply : failed;
    }
    SetWindowLongPtrW(answer.window, GWLP_USERDATA, 0);
    DestroyWindow(answer.window);
    return result;
}

std::unique_ptr<InstancePort> createInstancePort() {
    return std::make_unique<Win32Instance>();
}

std::unique_ptr<InstancePort> createHandOverPort() {
    return std::make_unique<Win32Instance>();
}

} // namespace kelvane
