#pragma once

#include "IdleSource.h"

#include <QObject>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

class QSocketNotifier;
struct ext_idle_notification_v1;
struct ext_idle_notifier_v1;
struct wl_display;
struct wl_registry;
struct wl_seat;

namespace kelvane {

// The idle time from a Wayland compositor's ext-idle-notify-v1 (KWin 5.27; not sway 1.7, not
// Weston 10, not GNOME 43, which has its own idle monitor), over a connection of its own.
//
// The protocol only tells when the seat has been idle for a chosen time and when input came
// again, so the answer is a lower bound: 0 until the user has been idle for `granularityMs`,
// then exact. The compositor holds the idle event back while an idle inhibitor shows (a
// video playing): then the user counts as present. Not offered without a compositor or
// without the protocol; until the compositor has answered the first questions, not offered.
class WaylandIdleSource final : public IdleSource {
public:
    static constexpr std::uint32_t kGranularityMs = 5000;

    // Connects to the compositor at `socket` (a name in XDG_RUNTIME_DIR or an absolute path).
    explicit WaylandIdleSource(const char* socket, std::uint32_t granularityMs = kGranularityMs);
    ~WaylandIdleSource() override;
    WaylandIdleSource(const WaylandIdleSource&) = delete;
    WaylandIdleSource& operator=(const WaylandIdleSource&) = delete;

    // The session's compositor (WAYLAND_DISPLAY); never offered when it is not set.
    static std::unique_ptr<WaylandIdleSource> connectToSession();

    std::string name() const override { return "Wayland (ext-idle-notify-v1)"; }
    bool isOffered() const override;
    void ask(Answer answer) override;

private:
    using Clock = std::chrono::steady_clock;
    friend struct WaylandIdleListeners;

    void announced(std::uint32_t name, const char* interface);
    void idled();
    void resumed();

    void dispatch();
    void disconnect();

    std::uint32_t m_granularityMs;
    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_seat* m_seat = nullptr;
    ext_idle_notifier_v1* m_notifier = nullptr;
    ext_idle_notification_v1* m_notification = nullptr;
    std::optional<Clock::time_point> m_idledAt;
    // Parent of the socket's notifier and the answers on their way: destroyed first.
    QObject m_events;
    QSocketNotifier* m_socket = nullptr;
};

} // namespace kelvane
