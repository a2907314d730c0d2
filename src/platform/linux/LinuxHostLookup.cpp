#include "LinuxHostLookup.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

namespace kelvane {

std::optional<std::string> LinuxHostLookup::hostName() {
    char buffer[64] = {};
    // glibc fails with ENAMETOOLONG rather than cut a longer name.
    if (gethostname(buffer, sizeof buffer) != 0)
        return std::nullopt;
    buffer[sizeof buffer - 1] = '\0';
    return std::string(buffer);
}

std::optional<std::vector<std::string>> LinuxHostLookup::lookupIPv4(const std::string& name) {
    // gethostbyname_r, not getaddrinfo: getaddrinfo sorts the addresses (RFC 6724), and the
    // detector judges by the last one in the resolver's own order.
    std::vector<char> work(1024);
    hostent entry{};
    hostent* result = nullptr;
    int lookupError = 0;
    while (true) {
        const int rc =
            gethostbyname_r(name.c_str(), &entry, work.data(), work.size(), &result, &lookupError);
        if (rc == ERANGE && work.size() < (1U << 20)) {
            work.resize(work.size() * 2);
            continue;
        }
        if (rc != 0 || result == nullptr)
            return std::nullopt;
        break;
    }
    std::vector<std::string> addresses;
    if (result->h_addrtype != AF_INET || result->h_length != sizeof(in_addr))
        return addresses;
    for (char** address = result->h_addr_list; address != nullptr && *address != nullptr;
         ++address) {
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, *address, text, sizeof text) != nullptr)
            addresses.emplace_back(text);
    }
    return addresses;
}

} // namespace kelvane
