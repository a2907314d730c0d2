#include "AwayWatch.h"

#include <algorithm>

namespace kelvane {

AwayWatch::AwayWatch(int minutes)
    : m_minutes(minutes) {}

void AwayWatch::setIdleMs(std::int64_t idleMs) {
    m_idleMs = std::max<std::int64_t>(idleMs, 0);
}

std::string AwayWatch::status() const {
    const std::int64_t minutes = std::min<std::int64_t>(m_idleMs / 60'000, m_minutes);
    return "idle " + std::to_string(minutes) + " of " + std::to_string(m_minutes) + " min";
}

} // namespace kelvane
