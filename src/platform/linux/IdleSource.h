#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kelvane {

// One way of telling the user's idle time on a Linux desktop; DesktopIdle tries them in turn.
class IdleSource {
public:
    // Milliseconds without input, or empty when the source could not tell this time.
    using Answer = std::function<void(std::optional<std::uint64_t> idleMs)>;

    virtual ~IdleSource() = default;

    // The source in words, for the status line and the README.
    virtual std::string name() const = 0;

    // False while the source is known to be of no use (its service is not running or refuses the
    // question, no X server); it may become of use again (the service starts).
    virtual bool isOffered() const = 0;

    // `answer` runs once on the event loop, never inside this call, within a second or so, and
    // never once the source is destroyed.
    virtual void ask(Answer answer) = 0;
};

} // namespace kelvane
