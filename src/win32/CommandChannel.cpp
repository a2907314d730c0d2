#include "CommandChannel.h"

#include <memory>

namespace kelvane::win32 {

namespace {

constexpr UINT kCarryOutPending = WM_APP + 20;
constexpr const wchar_t* kMutexName = L"Local\\KelvanePRO.Instance";

// The user of a process's token, copied; empty when it cannot be read.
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
        const DWORD length = GetLengthSid(user->User.Sid);
        const auto* bytes = static_cast<const unsigned char*>(user->User.Sid);
        sid.assign(bytes, bytes + length);
    }
    CloseHandle(token);
    return sid;
}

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

std::string CommandChannel::encode(const std::vector<std::string>& arguments) {
    std::string bytes;
    for (const std::string& argument : arguments) {
        bytes += argument;
        bytes += '\0';
    }
    return bytes;
}

std::vector<std::string> CommandChannel::decode(const char* bytes, std::size_t size) {
    std::vector<std::string> arguments;
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] == '\0') {
            arguments.push_back(current);
            current.clear();
        } else {
            current += bytes[i];
        }
    }
    // Bytes after the last 0 are no whole argument.
    return arguments;
}

CommandChannel::Claim CommandChannel::claimInstance(const std::vector<std::string>& arguments,
                                                    DWORD waitMs) {
    // Held until the process ends: while it exists, this is the session's program.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kMutexName);
    if (mutex && GetLastError() != ERROR_ALREADY_EXISTS)
        return Claim::First;
    if (mutex)
        CloseHandle(mutex);

    const std::string bytes = encode(arguments);
    // A window of our own to send from: the receiver checks who sent it.
    HWND sender = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    const ULONGLONG until = GetTickCount64() + waitMs;
    Claim claim = Claim::NoAnswer;
    do {
        HWND channel = FindWindowExW(HWND_MESSAGE, nullptr, kWindowClass, nullptr);
        if (channel) {
            COPYDATASTRUCT data{};
            data.dwData = kCopyDataTag;
            data.cbData = static_cast<DWORD>(bytes.size());
            data.lpData = const_cast<char*>(bytes.data());
            DWORD_PTR answer = 0;
            if (SendMessageTimeoutW(channel, WM_COPYDATA, reinterpret_cast<WPARAM>(sender),
                                    reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 5000,
                                    &answer) &&
                answer == TRUE) {
                claim = Claim::HandedOver;
                break;
            }
        }
        Sleep(100);
    } while (GetTickCount64() < until);
    DestroyWindow(sender);
    return claim;
}

CommandChannel::CommandChannel(std::function<void(const ProgramCommand&)> carryOut)
    : m_carryOut(std::move(carryOut)) {
    createWindow(kWindowClass, 0, L"", 0, RECT{0, 0, 0, 0}, HWND_MESSAGE);
}

LRESULT CommandChannel::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        DWORD senderProcess = 0;
        if (!data || data->dwData != kCopyDataTag || data->cbData > kMaxBytes ||
            (data->cbData > 0 && !data->lpData) || !wParam ||
            !GetWindowThreadProcessId(reinterpret_cast<HWND>(wParam), &senderProcess) ||
            !runsAsThisUser(senderProcess))
            return FALSE;
        const ParsedCommand parsed =
            parseProgramCommand(decode(static_cast<const char*>(data->lpData), data->cbData));
        if (!parsed.command)
            return FALSE;
        m_pending.push_back(*parsed.command);
        PostMessageW(hwnd(), kCarryOutPending, 0, 0);
        return TRUE;
    }
    if (message == kCarryOutPending) {
        std::vector<ProgramCommand> pending;
        pending.swap(m_pending);
        for (const ProgramCommand& command : pending)
            if (m_carryOut)
                m_carryOut(command);
        return 0;
    }
    return Window::handleMessage(message, wParam, lParam);
}

} // namespace kelvane::win32
