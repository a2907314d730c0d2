#pragma once

#include "HostLookupPort.h"

#include <string>

namespace kelvane {

// RemoteAccessPort over the registry: RegOpenKeyW(HKEY_LOCAL_MACHINE,
// "System\CurrentControlSet\Services\RemoteAccess"), RegQueryValueExW("Remote Connection")
// into a 4-byte buffer, RegCloseKey. A missing key or value, or a value longer than 4
// bytes, gives nullopt.
class Win32RemoteAccessPort final : public RemoteAccessPort {
public:
    // `subKey` below HKEY_LOCAL_MACHINE; only tests pass another one.
    explicit Win32RemoteAccessPort(
        std::string subKey = "System\\CurrentControlSet\\Services\\RemoteAccess");

    std::optional<unsigned char> remoteConnection() override;

private:
    std::string m_subKey;
};

} // namespace kelvane
