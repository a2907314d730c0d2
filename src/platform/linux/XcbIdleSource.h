#pragma once

#include "IdleSource.h"

#include <QObject>
#include <cstdint>

struct xcb_connection_t;

namespace kelvane {

// The idle time the X server counts itself (the MIT-SCREEN-SAVER extension's time since the
// last input of any client's device). Not offered without an X connection, without the
// extension, or on Xwayland, which sees only the input that reaches X11 windows and would tell
// a user typing into a Wayland window idle. (Debian 12's Xwayland 22.1 has no MIT-SCREEN-SAVER
// at all; later ones tell themselves by their XWAYLAND extension.)
class XcbIdleSource final : public IdleSource {
public:
    // `connection` is borrowed and outlives the source (Qt's own, see qtXcbConnection()); null
    // gives a source that is never offered.
    explicit XcbIdleSource(xcb_connection_t* connection);
    XcbIdleSource(const XcbIdleSource&) = delete;
    XcbIdleSource& operator=(const XcbIdleSource&) = delete;

    std::string name() const override { return "X11 (MIT-SCREEN-SAVER)"; }
    bool isOffered() const override;
    void ask(Answer answer) override;

private:
    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    bool m_hasExtension = false;
    // Parent of the answers on their way: none runs on a destroyed source.
    QObject m_answers;
};

} // namespace kelvane
