#pragma once

namespace kelvane {

// What the window system under the Qt platform lets a client do with its own windows.
// Wayland's xdg-shell keeps places, opacity and the way out of "minimised" to the compositor:
// a client can ask to be minimised, never to be shown again.
namespace WindowSystem {

// Qt's own Wayland platform.
bool isWayland();

// The compositor moves windows: on Wayland, and under XWayland, whose X server places a window
// only as the compositor lets it (Qt asks with _NET_WM_MOVERESIZE).
bool compositorMovesWindows();

} // namespace WindowSystem

} // namespace kelvane
