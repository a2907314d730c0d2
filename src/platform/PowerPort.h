#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kelvane {

// Flags of ExitWindowsEx, the exit requests of PowerPort::exitWindows.
namespace ewx {
constexpr std::uint32_t LOGOFF = 0;
constexpr std::uint32_t SHUTDOWN = 1;
constexpr std::uint32_t REBOOT = 2;
constexpr std::uint32_t POWEROFF = 8;
} // namespace ewx

// The reason the program gives with every exit request (a planned reconfiguration).
constexpr std::uint32_t kShutdownReasonMinorReconfig = 4;

// The system's stand-by entry (SetSuspendState). Arguments are 32-bit booleans: true is
// all bits set, false is 0. Returns non-zero when the call was made and succeeded; on
// hosts where the call completes later, non-zero means it was handed to the system.
class SuspendEntry {
public:
    virtual ~SuspendEntry() = default;
    virtual std::int32_t call(std::int32_t hibernate, std::int32_t forceCritical,
                              std::int32_t disableWakeEvent) = 0;
};

// Power and security services of the host: the platform family, the shutdown
// privilege, the exit call and the stand-by entry.
class PowerPort {
public:
    // Reason given when a power request that was accepted for delivery fails later
    // (refused by the system, denied authorisation, blocked by an inhibitor...).
    // `request` names what was asked ("PowerOff", "Reboot", "Logout", "Suspend"...).
    using FailureHandler =
        std::function<void(const std::string& request, const std::string& reason)>;

    virtual ~PowerPort() = default;

    // dwPlatformId of the system's version record: 1 for the 9x family, 2 for NT.
    virtual std::uint32_t platformId() = 0;

    // Enables the shutdown privilege of the process for the exit `flags` about to be
    // asked for; true when enabled (the exit may then be asked for).
    virtual bool enableShutdownPrivilege(std::uint32_t flags) = 0;

    // ExitWindowsEx(flags, reason). Returns at once; a refusal that the system reports
    // later reaches the failure handler.
    virtual void exitWindows(std::uint32_t flags, std::uint32_t reason) = 0;

    // Looks `entryName` up in `library` (loading the library when it is not loaded yet).
    // nullptr when either is missing. The entry lives as long as the process.
    virtual SuspendEntry* lookupSuspendEntry(const std::string& library,
                                             const std::string& entryName) = 0;

    // Where late failures go; set once by the power actions.
    virtual void setFailureHandler(FailureHandler handler) = 0;

    // Runs `then` once every request asked for so far has been answered and its failure, if
    // any, reported; or once `limitMs` have passed without the answers. At once (inside this
    // call) when nothing is waiting. The program calls it before it ends, so that a log off
    // it has just asked for is not lost with it.
    virtual void afterPendingRequests(std::uint32_t limitMs, std::function<void()> then) = 0;
};

} // namespace kelvane
