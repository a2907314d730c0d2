#pragma once

#include "HostLookupPort.h"

namespace kelvane {

// HostLookupPort over Windows Sockets 1.1: each call brackets its lookup with
// WSAStartup(0x0101) and WSACleanup. A socket library that cannot be started fails the
// call (nullopt), as does a host name that does not fit the 64-byte buffer.
class Win32HostLookupPort final : public HostLookupPort {
public:
    // gethostname into 64 bytes.
    std::optional<std::string> hostName() override;

    // gethostbyname, then inet_ntoa over the address list in its order.
    std::optional<std::vector<std::string>> lookupIPv4(const std::string& name) override;
};

} // namespace kelvane
