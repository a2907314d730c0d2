#pragma once

#include "InstancePort.h"

#include <memory>
#include <string>
#include <windows.h>

namespace kelvane {

// The one instance per session on Windows, over window messages.
//
// The instance holds the named mutex "Local\<channel>" (Local: this logon session) and a
// message-only window of class kWindowClass whose title is the channel's name; the name is
// kChannelPrefix followed by the user's security identifier, so each user of a session has
// a program of their own. A later start finds that window and sends its command in a
// WM_COPYDATA from a message-only window of its own; the instance accepts it at once and
// carries it out from its own message loop (a command may open a box), and its answer comes
// back to the sender's window as a WM_COPYDATA too, now or once the program has started.
// Both ends take messages only from windows of processes of their own user.
class Win32Instance final : public InstancePort {
public:
    static constexpr const wchar_t* kWindowClass = L"KelvaneInstance";
    static constexpr const wchar_t* kChannelPrefix = L"KelvanePRO.Instance.";
    // How long send() waits for the answer; the instance may still be starting.
    static constexpr DWORD kAnswerTimeoutMs = 15000;

    // `channel`: the channel's name; empty for the session's own (kChannelPrefix and the
    // user's security identifier).
    explicit Win32Instance(std::wstring channel = {}, DWORD answerTimeoutMs = kAnswerTimeoutMs);
    ~Win32Instance() override;
    Win32Instance(const Win32Instance&) = delete;
    Win32Instance& operator=(const Win32Instance&) = delete;

    ClaimResult claim(Handler handler) override;
    std::optional<InstanceReply> send(const InstanceCommand& command) override;

    // The serving window, once claim() has served; null before.
    HWND channelWindow() const;

private:
    class Channel;

    std::wstring m_channel;
    DWORD m_answerTimeoutMs;
    HANDLE m_mutex = nullptr;
    std::unique_ptr<Channel> m_served;
};

// Whether process `processId` runs as the same user as this one.
bool runsAsThisUser(DWORD processId);

} // namespace kelvane
