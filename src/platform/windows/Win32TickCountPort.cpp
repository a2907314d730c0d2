#include "Win32TickCountPort.h"

#include <windows.h>

namespace kelvane {

std::uint32_t Win32TickCountPort::tickCount() {
    return GetTickCount();
}

} // namespace kelvane
