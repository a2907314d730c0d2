#include "QtXcbConnection.h"

#include <QGuiApplication>

namespace kelvane {

xcb_connection_t* qtXcbConnection() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr)
        return nullptr;
    auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

} // namespace kelvane
