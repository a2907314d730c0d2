#include "Win32RemoteAccessPort.h"

#include "Win32Wide.h"

#include <windows.h>

namespace kelvane {

Win32RemoteAccessPort::Win32RemoteAccessPort(std::string subKey)
    : m_subKey(std::move(subKey)) {}

std::optional<unsigned char> Win32RemoteAccessPort::remoteConnection() {
    HKEY key = nullptr;
    if (RegOpenKeyW(HKEY_LOCAL_MACHINE, toWide(m_subKey).c_str(), &key) != ERROR_SUCCESS)
        return std::nullopt;
    BYTE value[4] = {};
    DWORD size = sizeof value;
    const LSTATUS status =
        RegQueryValueExW(key, L"Remote Connection", nullptr, nullptr, value, &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value[0];
}

} // namespace kelvane
