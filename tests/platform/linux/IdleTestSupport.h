#pragma once

#include "IdlePort.h"
#include "IdleSource.h"
#include "PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QStringList>
#include <QTest>
#include <cstdint>
#include <optional>

// What the idle tests share: the stand-ins of GNOME's and KDE's idle services
// (fake_idle_service.py) on a private bus, and waiting for one answer.

namespace kelvane::testing {

inline constexpr int kIdleWaitMs = 10000;

// Starts the stand-in of `desktop` ("gnome", "kde") with `options` on `bus`.
inline bool startIdleService(PrivateBus& bus, const QString& desktop,
                             const QStringList& options = {}) {
    return bus.startService(
        systemPython(), QStringList{QStringLiteral(KELVANE_FAKE_IDLE_SERVICE), desktop} + options,
        desktop == QLatin1String("gnome") ? QStringLiteral("org.gnome.Mutter.IdleMonitor")
                                          : QStringLiteral("org.freedesktop.ScreenSaver"));
}

// Tells the stand-in of `desktop` that the user gave input now, as the real services hear it
// (Mutter's ResetIdletime, KDE's SimulateUserActivity at whichever path it serves); returns once
// it has heard.
inline bool reportInput(QDBusConnection& bus, const QString& desktop) {
    if (desktop == QLatin1String("gnome")) {
        const QString mutter = QStringLiteral("org.gnome.Mutter.IdleMonitor");
        return bus.call(QDBusMessage::createMethodCall(
                            mutter, QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"), mutter,
                            QStringLiteral("ResetIdletime")))
                   .type() == QDBusMessage::ReplyMessage;
    }
    const QString screenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
    for (const QString& path :
         {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")}) {
        if (bus.call(QDBusMessage::createMethodCall(screenSaver, path, screenSaver,
                                                    QStringLiteral("SimulateUserActivity")))
                .type() == QDBusMessage::ReplyMessage)
            return true;
    }
    return false;
}

// The port's answer to one question; nullopt when none came.
inline std::optional<IdleReading> askOnce(IdlePort& port) {
    std::optional<IdleReading> answer;
    port.askIdleTime([&answer](const IdleReading& reading) { answer = reading; });
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, kIdleWaitMs))
        return std::nullopt;
    return answer;
}

// A source's answer to one question: outer nullopt when none came.
inline std::optional<std::optional<std::uint64_t>> askOnce(IdleSource& source) {
    std::optional<std::optional<std::uint64_t>> answer;
    source.ask([&answer](std::optional<std::uint64_t> idleMs) { answer = idleMs; });
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, kIdleWaitMs))
        return std::nullopt;
    return answer;
}

// Asks until the idle time has reached `atLeastMs`; the last reading, or nullopt when it never
// did within the wait.
inline std::optional<std::int64_t> askUntilIdleFor(IdlePort& port, std::int64_t atLeastMs) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kIdleWaitMs) {
        const auto reading = askOnce(port);
        if (reading && reading->idleMs && *reading->idleMs >= atLeastMs)
            return reading->idleMs;
        QTest::qWait(50);
    }
    return std::nullopt;
}

} // namespace kelvane::testing
