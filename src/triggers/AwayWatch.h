#pragma once

#include <cstdint>
#include <string>

namespace kelvane {

// Decides the WhenAway trigger from the user's idle time (how long since the last key or
// pointer input, from whatever source the desktop offers), fed while the trigger waits.
class AwayWatch final {
public:
    // `minutes`: how long the user must be away, 1..kMaxTriggerMinutes.
    explicit AwayWatch(int minutes);

    // The idle time now, in ms. Any input sets it back near 0, and the trigger with it.
    void setIdleMs(std::int64_t idleMs);

    // The idle time has reached the minutes; until input comes again.
    bool isMet() const { return m_idleMs >= std::int64_t{m_minutes} * 60'000; }

    // "idle 12 of 30 min": whole minutes, rounded down, at most the minutes set.
    std::string status() const;

private:
    int m_minutes;
    std::int64_t m_idleMs = 0;
};

} // namespace kelvane
