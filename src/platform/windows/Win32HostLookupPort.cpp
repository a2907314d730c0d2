#include "Win32HostLookupPort.h"

#include <cstring>
#include <winsock2.h>

namespace kelvane {

namespace {

// The socket library for one lookup.
class SocketLibrary final {
public:
    SocketLibrary() {
        WSADATA data{};
        m_started = WSAStartup(0x0101, &data) == 0;
    }
    ~SocketLibrary() {
        if (m_started)
            WSACleanup();
    }
    SocketLibrary(const SocketLibrary&) = delete;
    SocketLibrary& operator=(const SocketLibrary&) = delete;

    bool isStarted() const { return m_started; }

private:
    bool m_started = false;
};

} // namespace

std::optional<std::string> Win32HostLookupPort::hostName() {
    SocketLibrary library;
    if (!library.isStarted())
        return std::nullopt;
    char name[64] = {};
    if (gethostname(name, sizeof name) != 0)
        return std::nullopt;
    return std::string(name, strnlen(name, sizeof name));
}

std::optional<std::vector<std::string>> Win32HostLookupPort::lookupIPv4(const std::string& name) {
    SocketLibrary library;
    if (!library.isStarted())
        return std::nullopt;
    const hostent* host = gethostbyname(name.c_str());
    if (host == nullptr)
        return std::nullopt;
    // The entry and inet_ntoa's text live in the thread's socket buffers until the next
    // call or WSACleanup: copy them out first.
    std::vector<std::string> addresses;
    if (host->h_addrtype == AF_INET && host->h_length == sizeof(in_addr)) {
        for (char** entry = host->h_addr_list; *entry != nullptr; ++entry) {
            in_addr address{};
            std::memcpy(&address, *entry, sizeof address);
            addresses.emplace_back(inet_ntoa(address));
        }
    }
    return addresses;
}

} // namespace kelvane
