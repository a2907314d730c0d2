#pragma once

#include <cstdint>
#include <string>

namespace kelvane {

// "Uptime: D Days H Hours M Minutes S Seconds" for a tick count in milliseconds (the
// remaining milliseconds are dropped, not rounded).
std::string uptimeText(std::uint64_t tickCount);

} // namespace kelvane
