#pragma once

#include "MessageBoxPort.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kelvane {

// The power actions of "Choose Action", in the order the program tests them: the first four
// as they always were, then the two added later (hibernate, lock the screen).
enum class PowerAction { ShutDown, Reboot, LogOff, StandBy, Hibernate, Lock };
inline constexpr std::size_t kPowerActionCount = 6;

// One power action the program asks the host for.
struct PowerRequest {
    PowerAction action = PowerAction::ShutDown;
    // A shut down switches the machine off (the countdown's); false only brings it to where it
    // may be switched off (the Quick Action's), on hosts that tell the two apart.
    bool powerOff = true;

    friend bool operator==(const PowerRequest& a, const PowerRequest& b) {
        return a.action == b.action && a.powerOff == b.powerOff;
    }
};

// What the user is told when the privilege a shut down, reboot or log off needs cannot be had.
inline constexpr const char* kPrivilegeRefusedMessage =
    "Unable to modify security rights for shutdown privileges.";
// The start of what the user is told when the computer cannot hibernate; the host adds why.
inline constexpr const char* kCannotHibernateMessage = "This computer cannot hibernate";

// The host's power services, in the program's own terms: each adapter maps a request to its
// system's calls (the session manager or logind on Linux; the privilege step, ExitWindowsEx and
// SetSuspendState on Windows).
class PowerPort {
public:
    // Why a request was not handed to the system at all, for the plain message box.
    struct Refusal {
        std::string message;
        MessageType type = MessageType::Error;
    };
    // Reason given when a power request that was accepted for delivery fails later
    // (refused by the system, denied authorisation, blocked by an inhibitor...).
    // `request` names what was asked ("PowerOff", "Reboot", "Logout", "Suspend"...).
    using FailureHandler =
        std::function<void(const std::string& request, const std::string& reason)>;

    virtual ~PowerPort() = default;

    // Asks for `request` and returns at once: nullopt when it was handed to the system (or, for
    // a stand by, when the host has no way to it: nothing happens and nothing is said), else
    // what the user must be told now. A refusal the system reports later reaches the failure
    // handler. A stand by returns once the request is made; on some hosts only after the
    // machine has woken.
    virtual std::optional<Refusal> request(const PowerRequest& request) = 0;

    // What stands against `action` before a countdown to it starts, for the plain message box
    // (a hibernate the host cannot do); nothing where the request itself will find out.
    virtual std::optional<Refusal> refusalOf(PowerAction /*action*/) { return std::nullopt; }

    // Where late failures go; set once by the power actions.
    virtual void setFailureHandler(FailureHandler handler) = 0;

    // Runs `then` once every request asked for so far has been answered and its failure, if
    // any, reported; or once `limitMs` have passed without the answers. At once (inside this
    // call) when nothing is waiting. The program calls it before it ends, so that a log off
    // it has just asked for is not lost with it.
    virtual void afterPendingRequests(std::uint32_t limitMs, std::function<void()> then) = 0;
};

} // namespace kelvane
