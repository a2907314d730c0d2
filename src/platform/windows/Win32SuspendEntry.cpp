#include "Win32SuspendEntry.h"

namespace kelvane {

namespace {

constexpr unsigned char toBoolean(std::int32_t value) {
    return value != 0 ? 1 : 0;
}

} // namespace

std::int32_t Win32SuspendEntry::call(std::int32_t hibernate, std::int32_t forceCritical,
                                     std::int32_t disableWakeEvent) {
    const unsigned char result =
        m_function(toBoolean(hibernate), toBoolean(forceCritical), toBoolean(disableWakeEvent));
    return result != 0 ? 1 : 0;
}

} // namespace kelvane
