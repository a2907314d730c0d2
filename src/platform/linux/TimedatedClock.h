#pragma once

#include "ClockPort.h"

#include <QDBusConnection>
#include <QObject>
#include <cstdint>
#include <functional>

class QDBusMessage;

namespace kelvane {

// The system clock of a Linux machine. Reads come from the C library's clocks. Setting goes
// first to systemd-timedated (org.freedesktop.timedate1 SetTime on the system bus, absolute
// UTC microseconds, interactive: polkit may ask the user), asynchronously; its refusal is
// reported with timedated's own message, e.g. "Automatic time synchronization is enabled"
// while an NTP service runs, and is never bypassed. Only when timedated is not there at all
// (no bus, no owner of the name, activation failed) and the process holds CAP_SYS_TIME does
// it set the clock itself with clock_settime.
//
// Both the capability check and the clock_settime call are injected: tests pass fakes and
// must never pass systemRealtimeSetter().
class TimedatedClock final : public ClockPort {
public:
    // 0, or the errno of a failed clock_settime(CLOCK_REALTIME) to `usecUtc`.
    using RealtimeSetter = std::function<int(std::int64_t usecUtc)>;
    using CapabilityCheck = std::function<bool()>;

    // How long SetTime may take to answer: polkit may be asking the user.
    static constexpr int kSetTimeTimeoutMs = 10 * 60 * 1000;

    TimedatedClock(QDBusConnection systemBus, CapabilityCheck holdsSysTime,
                   RealtimeSetter setRealtime);
    ~TimedatedClock() override;
    TimedatedClock(const TimedatedClock&) = delete;
    TimedatedClock& operator=(const TimedatedClock&) = delete;

    CalendarTime utcNow() override;
    CalendarTime localNow() override;
    // `done` runs later on the event loop, never inside this call.
    void setLocalTime(const CalendarTime& local, SetDone done) override;

    // The production pieces: CAP_SYS_TIME in the effective set (capget), and
    // clock_settime(CLOCK_REALTIME).
    static bool processHoldsSysTime();
    static RealtimeSetter systemRealtimeSetter();

    // Microseconds since 1970 UTC of a local calendar time (in the process's time zone).
    static std::int64_t localToUtcMicroseconds(const CalendarTime& local);

private:
    void finish(const QDBusMessage& reply, std::int64_t usecUtc, std::int64_t startedMs,
                const SetDone& done);
    void setItself(std::int64_t usecUtc, const QString& why, const SetDone& done);

    QDBusConnection m_bus;
    CapabilityCheck m_holdsSysTime;
    RealtimeSetter m_setRealtime;
    // Parent of the pending calls' watchers and context of their callbacks: destroyed first,
    // so no callback runs on a destroyed adapter.
    QObject m_calls;
};

} // namespace kelvane
