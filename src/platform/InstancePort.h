#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kelvane {

// A command for the program's one instance, from a later start of the program or from a
// script.
struct InstanceCommand {
    enum class Kind { Show, Start, Cancel, Pause, Status };
    Kind kind = Kind::Show;
    std::string action; // Start: "shutdown", "reboot", "logoff" or "standby"
    // Start: "90m", "1h30m", "2h" or a clock time "23:30"; empty: the set time; or a trigger's
    // option and value ("when-idle 30m", "at 23:30")
    std::string time;
    // Show: the desktop's token for bringing a window forward, handed to the start that asks
    // (xdg-activation's XDG_ACTIVATION_TOKEN on Wayland); empty for none.
    std::string activationToken{};
};

// What the instance answers.
struct InstanceReply {
    std::string error;             // empty when carried out, else one line saying why not
    bool running = false;          // Status: the countdown runs
    std::string action;            // Status: the chosen action's word
    std::uint32_t secondsLeft = 0; // Status: the time left on the countdown
    std::string waiting{};         // Status: what a trigger waits for ("idle 12 of 30 min")
};

// One program per user session. The first start claims the session and serves the commands
// of later starts and of scripts; a later start hands its command over and ends.
//
// An adapter carries InstanceCommand and InstanceReply over the session's own channel: the
// session D-Bus on Linux (DBusInstance, which documents its interface), a named pipe or a
// window message on Windows. Everything runs on the user-interface thread.
class InstancePort {
public:
    enum class Claim {
        Serving,     // this process is the instance: commands arrive at the handler
        Elsewhere,   // another process is: send() to it
        Unavailable, // no session channel (no bus): this process runs on its own
    };
    struct ClaimResult {
        Claim claim = Claim::Unavailable;
        std::string reason; // Unavailable: why
    };
    // Called exactly once per command, now or later (the program may still be starting).
    using Answer = std::function<void(const InstanceReply&)>;
    using Handler = std::function<void(const InstanceCommand&, Answer)>;

    virtual ~InstancePort() = default;

    // Tries to become the session's instance. When Serving, `handler` receives every command
    // until the port is destroyed; the event loop must run for them to arrive.
    virtual ClaimResult claim(Handler handler) = 0;

    // Hands `command` to the instance and waits for its answer, a few seconds at most (an
    // instance still starting answers once it has started). nullopt when no instance is
    // there (none ever was, or it has just ended: claim again). A reply whose error says so
    // when the instance refused the command or did not answer in time.
    virtual std::optional<InstanceReply> send(const InstanceCommand& command) = 0;
};

// The port over this host's session channel.
std::unique_ptr<InstancePort> createInstancePort();
// A port for a start that only hands its command over (or asks for the status) before the
// program's own objects exist: send() alone, never claim(). It leaves nothing of the channel
// behind when it goes, so the program's own port can then claim the session afresh.
std::unique_ptr<InstancePort> createHandOverPort();

} // namespace kelvane
