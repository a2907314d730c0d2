#pragma once

#include "CountdownCommand.h"
#include "Window.h"

#include <functional>
#include <string>
#include <vector>

namespace kelvane::win32 {

// One running program per session, and the way a second start hands its command over.
//
// The first start owns a named mutex of the session and a message-only window of class
// kWindowClass; a second start finds that window and sends it its arguments (UTF-8, each
// ended by a 0 byte) in one WM_COPYDATA, then ends. The channel takes a command only from a
// window of a process of the same user, parses it as a command line of its own would be,
// and carries it out after the sender has been answered (a command may open a box).
class CommandChannel final : public Window {
public:
    static constexpr const wchar_t* kWindowClass = L"KelvaneCommandChannel";
    static constexpr ULONG_PTR kCopyDataTag = 0x4B4C5601; // "KLV" 1
    static constexpr std::size_t kMaxBytes = 64 * 1024;

    // How a start goes on after claimInstance().
    enum class Claim { First, HandedOver, NoAnswer };

    // The first start claims the session's instance; a later one hands `arguments` to the
    // running program, waiting up to `waitMs` for its channel (it may still be starting).
    static Claim claimInstance(const std::vector<std::string>& arguments, DWORD waitMs = 10000);

    // The running program's end of it.
    explicit CommandChannel(std::function<void(const ProgramCommand&)> carryOut);

    // Arguments as they travel, and back.
    static std::string encode(const std::vector<std::string>& arguments);
    static std::vector<std::string> decode(const char* bytes, std::size_t size);

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::function<void(const ProgramCommand&)> m_carryOut;
    std::vector<ProgramCommand> m_pending;
};

// Whether process `processId` runs as the same user as this one.
bool runsAsThisUser(DWORD processId);

} // namespace kelvane::win32
