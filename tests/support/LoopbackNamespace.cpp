#include "LoopbackNamespace.h"

#include <QFile>

namespace kelvane::testing {

bool inLoopbackNamespace() {
    return qEnvironmentVariable("KELVANE_NETNS") == QLatin1String("1");
}

QString loopbackNamespaceUnavailable() {
    const QString reason = qEnvironmentVariable("KELVANE_NETNS_UNAVAILABLE");
    return reason.isEmpty() ? QStringLiteral("not started through the namespace test main")
                            : reason;
}

bool setHosts(const QString& text) {
    if (!inLoopbackNamespace())
        return false;
    // Written in place: /etc/hosts is bind-mounted from this very file.
    QFile file(qEnvironmentVariable("KELVANE_NETNS_DIR") + QStringLiteral("/hosts"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(text.toUtf8()) >= 0;
}

} // namespace kelvane::testing
