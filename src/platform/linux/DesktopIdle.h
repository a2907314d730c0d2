#pragma once

#include "IdlePort.h"
#include "IdleSource.h"

#include <QDBusConnection>
#include <QObject>
#include <cstddef>
#include <memory>
#include <vector>

namespace kelvane {

// The user's idle time from the first source the desktop offers, in this order:
//   1. GNOME: Mutter's idle monitor on the session bus (X11 and Wayland sessions);
//   2. KDE Plasma: org.freedesktop.ScreenSaver's GetSessionIdleTime (X11 sessions; on
//      Wayland it refuses);
//   3. X11: the X server's own count (MIT-SCREEN-SAVER), when the program runs on an X server
//      that is not Xwayland;
//   4. Wayland: ext-idle-notify-v1 (KWin 5.27, sway 1.8 and later), to within a few seconds.
// Each question goes to the first source that is offered; one that cannot answer it passes it
// on to the next, so that a desktop service that hangs costs one short wait, not the answer.
class DesktopIdle final : public IdlePort {
public:
    using Sources = std::vector<std::unique_ptr<IdleSource>>;

    // `sources` in the order they are preferred.
    explicit DesktopIdle(Sources sources);
    DesktopIdle(const DesktopIdle&) = delete;
    DesktopIdle& operator=(const DesktopIdle&) = delete;

    // The sources above for this session: its bus, and the Qt application's display.
    static Sources desktopSources(const QDBusConnection& session);

    void askIdleTime(Answer answer) override;

private:
    void askFrom(std::size_t index, Answer answer);

    Sources m_sources;
    // Parent of the answers that no source gave: none runs on a destroyed port.
    QObject m_answers;
};

} // namespace kelvane
