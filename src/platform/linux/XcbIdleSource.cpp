#include "XcbIdleSource.h"

#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

namespace kelvane {

namespace {

bool serverHasExtension(xcb_connection_t* connection, const char* name) {
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
        connection,
        xcb_query_extension(connection, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const bool present = reply != nullptr && reply->present != 0;
    std::free(reply);
    return present;
}

} // namespace

XcbIdleSource::XcbIdleSource(xcb_connection_t* connection)
    : m_connection(connection) {
    if (m_connection == nullptr || xcb_connection_has_error(m_connection) != 0)
        return;
    // The server counts one idle time for all its screens; any root window will do.
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    if (screens.rem == 0)
        return;
    m_root = screens.data->root;
    const xcb_query_extension_reply_t* saver =
        xcb_get_extension_data(m_connection, &xcb_screensaver_id);
    m_hasExtension =
        saver != nullptr && saver->present != 0 && !serverHasExtension(m_connection, "XWAYLAND");
}

bool XcbIdleSource::isOffered() const {
    return m_hasExtension && xcb_connection_has_error(m_connection) == 0;
}

void XcbIdleSource::ask(Answer answer) {
    std::optional<std::uint64_t> idleMs;
    if (isOffered()) {
        // One round trip to a local server: far below what the event loop notices.
        xcb_generic_error_t* error = nullptr;
        xcb_screensaver_query_info_reply_t* info = xcb_screensaver_query_info_reply(
            m_connection, xcb_screensaver_query_info(m_connection, m_root), &error);
        if (info != nullptr)
            idleMs = info->ms_since_user_input;
        std::free(info);
        std::free(error);
    }
    QTimer::singleShot(0, &m_answers, [answer = std::move(answer), idleMs] { answer(idleMs); });
}

} // namespace kelvane
