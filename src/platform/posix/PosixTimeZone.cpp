#include "PosixTimeZone.h"

#include <ctime>

namespace kelvane {

std::int32_t PosixTimeZone::utcOffsetAt(std::int64_t unixSeconds) {
    const auto instant = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&instant, &local) == nullptr)
        return 0;
    return static_cast<std::int32_t>(local.tm_gmtoff);
}

} // namespace kelvane
