#include "Win32TickCountPort.h"

#include <windows.h>

namespace kelvane {

std::uint64_t Win32TickCountPort::tickCount() {
    return GetTickCount64();
}

} // namespace kelvane
