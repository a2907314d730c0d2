#pragma once

struct xcb_connection_t;

namespace kelvane {

// The X server connection of the running Qt application when its platform is xcb; null on
// Wayland, offscreen and before a QGuiApplication exists. It lives as long as the application.
xcb_connection_t* qtXcbConnection();

} // namespace kelvane
