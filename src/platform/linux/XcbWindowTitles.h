#pragma once

#include "ProcessWatchPort.h"

#include <cstdint>
#include <string>
#include <unordered_map>

struct xcb_connection_t;

namespace kelvane {

// The titles of the windows an X11 window manager lists (_NET_CLIENT_LIST), by the process
// each window names as its own (_NET_WM_PID): _NET_WM_NAME, else WM_NAME. A process with
// several windows gets its first-mapped one's. Empty without a window manager that keeps the
// list, for windows that do not name their process, and on Wayland, where a client cannot
// see other clients' windows at all.
class XcbWindowTitles final {
public:
    // `connection` is borrowed and outlives this (Qt's own); null gives no titles.
    explicit XcbWindowTitles(xcb_connection_t* connection);

    // One round of requests, sent together before the first answer is read.
    std::unordered_map<ProcessId, std::string> byProcess() const;

private:
    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint32_t m_clientList = 0;
    std::uint32_t m_wmPid = 0;
    std::uint32_t m_wmName = 0;
    std::uint32_t m_utf8String = 0;
};

} // namespace kelvane
