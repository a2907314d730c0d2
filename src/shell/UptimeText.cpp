#include "UptimeText.h"

namespace kelvane {

std::string uptimeText(std::uint64_t tickCount) {
    std::uint64_t t = tickCount;
    const std::uint64_t days = t / 86400000;
    t -= days * 86400000;
    const std::uint64_t hours = t / 3600000;
    t -= hours * 3600000;
    const std::uint64_t minutes = t / 60000;
    t -= minutes * 60000;
    const std::uint64_t seconds = t / 1000;
    return "Uptime: " + std::to_string(days) + " Days " + std::to_string(hours) + " Hours " +
           std::to_string(minutes) + " Minutes " + std::to_string(seconds) + " Seconds";
}

} // namespace kelvane
