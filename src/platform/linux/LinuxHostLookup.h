#pragma once

#include "HostLookupPort.h"

namespace kelvane {

// The machine's own name (gethostname into 64 bytes) and IPv4 lookups through the C
// library's resolver (gethostbyname_r: /etc/hosts, DNS, ... as nsswitch.conf says), in the
// resolver's order. Both may block; callers keep them off the user-interface thread.
class LinuxHostLookup final : public HostLookupPort {
public:
    std::optional<std::string> hostName() override;
    std::optional<std::vector<std::string>> lookupIPv4(const std::string& name) override;
};

} // namespace kelvane
