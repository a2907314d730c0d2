#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kelvane {

// One answer to "how long has the user been away".
struct IdleReading {
    // Milliseconds since the user's last keyboard or pointer input; empty when unknown. Never
    // more than the truth: a source that only knows a lower bound gives that.
    std::optional<std::int64_t> idleMs;
    // Who answered, in words for the status line ("GNOME (Mutter idle monitor)"); "none"
    // when no source could tell.
    std::string source;

    bool isKnown() const { return idleMs.has_value(); }
};

// How long the user has given no input, polled: the caller asks every few seconds and compares
// with its own limit. Asking is cheap and never blocks for long.
class IdlePort {
public:
    using Answer = std::function<void(const IdleReading& reading)>;

    virtual ~IdlePort() = default;

    // `answer` runs once on the user-interface thread, never inside this call, within a few
    // seconds at most (an unknown reading when the desktop did not answer in time). Questions
    // may overlap; each gets its answer. None runs once the port is destroyed.
    virtual void askIdleTime(Answer answer) = 0;
};

} // namespace kelvane
