#include "XcbWindowTitles.h"

#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace kelvane {

namespace {

// More windows than any desktop shows; _NET_CLIENT_LIST is read up to this many.
constexpr std::uint32_t kMostWindows = 4096;
// A title longer than this is cut (in 32-bit units of the request).
constexpr std::uint32_t kLongestTitle = 256;

std::uint32_t internAtom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const std::uint32_t atom = reply != nullptr ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// Owns one reply of xcb_get_property.
class PropertyReply final {
public:
    PropertyReply(xcb_connection_t* connection, xcb_get_property_cookie_t cookie)
        : m_reply(xcb_get_property_reply(connection, cookie, nullptr)) {}
    ~PropertyReply() { std::free(m_reply); }
    PropertyReply(const PropertyReply&) = delete;
    PropertyReply& operator=(const PropertyReply&) = delete;

    bool has(std::uint32_t type, std::uint8_t format) const {
        return m_reply != nullptr && m_reply->type == type && m_reply->format == format &&
               xcb_get_property_value_length(m_reply) > 0;
    }
    const void* value() const { return xcb_get_property_value(m_reply); }
    // In bytes.
    int length() const { return xcb_get_property_value_length(m_reply); }
    std::string text() const {
        return std::string(static_cast<const char*>(value()), static_cast<std::size_t>(length()));
    }

private:
    xcb_get_property_reply_t* m_reply;
};

// WM_NAME as STRING is Latin-1.
std::string latin1ToUtf8(const std::string& latin1) {
    std::string utf8;
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

} // namespace

XcbWindowTitles::XcbWindowTitles(xcb_connection_t* connection)
    : m_connection(connection) {
    if (m_connection == nullptr || xcb_connection_has_error(m_connection) != 0) {
        m_connection = nullptr;
        return;
    }
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    if (screens.rem == 0) {
        m_connection = nullptr;
        return;
    }
    m_root = screens.data->root;
    m_clientList = internAtom(m_connection, "_NET_CLIENT_LIST");
    m_wmPid = internAtom(m_connection, "_NET_WM_PID");
    m_wmName = internAtom(m_connection, "_NET_WM_NAME");
    m_utf8String = internAtom(m_connection, "UTF8_STRING");
}

std::unordered_map<ProcessId, std::string> XcbWindowTitles::byProcess() const {
    std::unordered_map<ProcessId, std::string> titles;
    if (m_connection == nullptr || m_clientList == XCB_ATOM_NONE ||
        xcb_connection_has_error(m_connection) != 0)
        return titles;
    const PropertyReply list(m_connection, xcb_get_property(m_connection, 0, m_root, m_clientList,
                                                            XCB_ATOM_WINDOW, 0, kMostWindows));
    if (!list.has(XCB_ATOM_WINDOW, 32))
        return titles; // no window manager keeps the list
    const auto* windows = static_cast<const xcb_window_t*>(list.value());
    // The length is in bytes, whatever the format.
    const auto count = static_cast<std::size_t>(list.length()) / sizeof(xcb_window_t);

    struct Asked {
        xcb_get_property_cookie_t pid, netName, name;
    };
    std::vector<Asked> asked;
    asked.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        asked.push_back(
            {xcb_get_property(m_connection, 0, windows[i], m_wmPid, XCB_ATOM_CARDINAL, 0, 1),
             xcb_get_property(m_connection, 0, windows[i], m_wmName, m_utf8String, 0,
                              kLongestTitle),
             xcb_get_property(m_connection, 0, windows[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0,
                              kLongestTitle)});
    }
    for (const Asked& window : asked) {
        const PropertyReply pid(m_connection, window.pid);
        const PropertyReply netName(m_connection, window.netName);
        const PropertyReply name(m_connection, window.name);
        if (!pid.has(XCB_ATOM_CARDINAL, 32))
            continue;
        const ProcessId owner = *static_cast<const std::uint32_t*>(pid.value());
        std::string title = netName.has(m_utf8String, 8)   ? netName.text()
                            : name.has(XCB_ATOM_STRING, 8) ? latin1ToUtf8(name.text())
                                                           : std::string();
        if (!title.empty())
            titles.emplace(owner, std::move(title)); // the first window's stays
    }
    return titles;
}

} // namespace kelvane
