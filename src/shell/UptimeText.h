#pragma once

#include <cstdint>
#include <string>

namespace kelvane {

// "Uptime: D Days H Hours M Minutes S Seconds" for a tick count in milliseconds (the
// remaining milliseconds are dropped; the count is unsigned, so it never reads negative).
std::string uptimeText(std::uint32_t tickCount);

} // namespace kelvane
