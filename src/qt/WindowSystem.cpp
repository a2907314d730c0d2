#include "WindowSystem.h"

#include <QGuiApplication>

namespace kelvane::WindowSystem {

bool isWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool compositorMovesWindows() {
    return isWayland() || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

} // namespace kelvane::WindowSystem
