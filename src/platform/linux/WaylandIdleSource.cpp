#include "WaylandIdleSource.h"

#include "ext-idle-notify-v1-client.h"

#include <QSocketNotifier>
#include <QTimer>
#include <QtGlobal>
#include <cstring>
#include <wayland-client.h>

namespace kelvane {

// The protocol's listeners, which hand each event to the source it was registered with.
struct WaylandIdleListeners {
    static WaylandIdleSource* sourceOf(void* data) { return static_cast<WaylandIdleSource*>(data); }

    static constexpr wl_registry_listener registry = {
        [](void* data, wl_registry*, std::uint32_t name, const char* interface, std::uint32_t) {
            sourceOf(data)->announced(name, interface);
        },
        [](void*, wl_registry*, std::uint32_t) {}};

    static constexpr ext_idle_notification_v1_listener notification = {
        [](void* data, ext_idle_notification_v1*) { sourceOf(data)->idled(); },
        [](void* data, ext_idle_notification_v1*) { sourceOf(data)->resumed(); }};
};

WaylandIdleSource::WaylandIdleSource(const char* socket, std::uint32_t granularityMs)
    : m_granularityMs(granularityMs) {
    if (socket == nullptr || *socket == '\0')
        return;
    m_display = wl_display_connect(socket);
    if (m_display == nullptr)
        return;
    // Nothing waits for the compositor here: its answers arrive on the event loop.
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &WaylandIdleListeners::registry, this);
    m_socket = new QSocketNotifier(wl_display_get_fd(m_display), QSocketNotifier::Read, &m_events);
    QObject::connect(m_socket, &QSocketNotifier::activated, &m_events, [this] { dispatch(); });
    wl_display_flush(m_display);
}

WaylandIdleSource::~WaylandIdleSource() {
    disconnect();
}

std::unique_ptr<WaylandIdleSource> WaylandIdleSource::connectToSession() {
    const QByteArray socket = qgetenv("WAYLAND_DISPLAY");
    return std::make_unique<WaylandIdleSource>(socket.isEmpty() ? nullptr : socket.constData());
}

bool WaylandIdleSource::isOffered() const {
    return m_notification != nullptr;
}

void WaylandIdleSource::ask(Answer answer) {
    std::optional<std::uint64_t> idleMs;
    if (isOffered()) {
        idleMs = 0;
        if (m_idledAt) {
            const auto since =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *m_idledAt);
            idleMs = static_cast<std::uint64_t>(since.count()) + m_granularityMs;
        }
    }
    QTimer::singleShot(0, &m_events, [answer = std::move(answer), idleMs] { answer(idleMs); });
}

void WaylandIdleSource::announced(std::uint32_t name, const char* interface) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && m_seat == nullptr) {
        m_seat = static_cast<wl_seat*>(wl_registry_bind(m_registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0 &&
               m_notifier == nullptr) {
        m_notifier = static_cast<ext_idle_notifier_v1*>(
            wl_registry_bind(m_registry, name, &ext_idle_notifier_v1_interface, 1));
    }
    if (m_seat != nullptr && m_notifier != nullptr && m_notification == nullptr) {
        // The compositor counts from now, so a user already away shows up after one step.
        m_notification =
            ext_idle_notifier_v1_get_idle_notification(m_notifier, m_granularityMs, m_seat);
        ext_idle_notification_v1_add_listener(m_notification, &WaylandIdleListeners::notification,
                                              this);
    }
}

void WaylandIdleSource::idled() {
    m_idledAt = Clock::now();
}

void WaylandIdleSource::resumed() {
    m_idledAt.reset();
}

void WaylandIdleSource::dispatch() {
    // The socket is readable, so this reads without waiting.
    if (wl_display_dispatch(m_display) < 0) {
        disconnect(); // the compositor has gone
        return;
    }
    wl_display_flush(m_display);
}

void WaylandIdleSource::disconnect() {
    if (m_display == nullptr)
        return;
    delete m_socket;
    m_socket = nullptr;
    if (m_notification != nullptr)
        ext_idle_notification_v1_destroy(m_notification);
    if (m_notifier != nullptr)
        ext_idle_notifier_v1_destroy(m_notifier);
    if (m_seat != nullptr)
        wl_seat_destroy(m_seat);
    wl_registry_destroy(m_registry);
    wl_display_disconnect(m_display);
    m_notification = nullptr;
    m_notifier = nullptr;
    m_seat = nullptr;
    m_registry = nullptr;
    m_display = nullptr;
    m_idledAt.reset();
}

} // namespace kelvane
