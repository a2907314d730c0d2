#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kelvane {

// The machine's own name and IPv4 lookups (gethostname, gethostbyname, inet_ntoa).
// Both calls may block; callers keep them off the user-interface thread.
class HostLookupPort {
public:
    virtual ~HostLookupPort() = default;

    // The host name as gethostname gives it into a 64-byte buffer; nullopt on failure.
    virtual std::optional<std::string> hostName() = 0;

    // Dotted-decimal IPv4 addresses of `name` in the resolver's order; nullopt when the
    // lookup fails.
    virtual std::optional<std::vector<std::string>> lookupIPv4(const std::string& name) = 0;
};

// The remote-access flag ("Remote Connection" under RemoteAccess); absent on Linux.
class RemoteAccessPort {
public:
    virtual ~RemoteAccessPort() = default;
    // The value's first byte, or nullopt when the key or value cannot be read.
    virtual std::optional<unsigned char> remoteConnection() = 0;
};

} // namespace kelvane
