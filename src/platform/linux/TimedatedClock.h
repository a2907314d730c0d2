#pragma once

#include "ClockPort.h"

#include <QDBusConnection>
#include <QObject>
#include <cstdint>
#include <ctime>
#include <functional>

class QDBusMessage;

namespace kelvane {

// The system clock of a Linux machine. Reads come from the C library's clocks. Stepping goes
// first to systemd-timedated (org.freedesktop.timedate1 SetTime on the system bus with
// relative=true: the offset in microseconds is added to the clock when timedated sets it, so
// the time polkit spends asking the user is harmless; interactive), asynchronously. Its
// refusal is reported with timedated's own message, e.g. "Automatic time synchronization is
// enabled" while an NTP service runs, and is never bypassed. Only when timedated is not there
// at all (no bus, no owner of the name, activation failed) and the process holds CAP_SYS_TIME
// does it step the clock itself (clock_gettime, then clock_settime).
//
// Both the capability check and the stepping call are injected: tests pass fakes and must
// never pass systemRealtimeStepper().
class TimedatedClock final : public ClockPort {
public:
    // Steps CLOCK_REALTIME by `offsetUsec`: 0, or the errno of the failed call.
    using RealtimeStepper = std::function<int(std::int64_t offsetUsec)>;
    using CapabilityCheck = std::function<bool()>;

    // How long SetTime may take to answer: polkit may be asking the user.
    static constexpr int kSetTimeTimeoutMs = 10 * 60 * 1000;

    TimedatedClock(QDBusConnection systemBus, CapabilityCheck holdsSysTime,
                   RealtimeStepper stepRealtime);
    ~TimedatedClock() override;
    TimedatedClock(const TimedatedClock&) = delete;
    TimedatedClock& operator=(const TimedatedClock&) = delete;

    CalendarTime utcNow() override;
    CalendarTime localNow() override;
    // `done` runs later on the event loop, never inside this call.
    void stepClock(std::int64_t offsetMicroseconds, SetDone done) override;

    // The production pieces: CAP_SYS_TIME in the effective set (capget), and
    // clock_gettime then clock_settime of CLOCK_REALTIME.
    static bool processHoldsSysTime();
    static RealtimeStepper systemRealtimeStepper();

    // `time` moved by `offsetUsec`, its nanoseconds kept within 0..999999999.
    static timespec steppedBy(const timespec& time, std::int64_t offsetUsec);

private:
    void finish(const QDBusMessage& reply, std::int64_t offsetUsec, const SetDone& done);
    void stepItself(std::int64_t offsetUsec, const QString& why, const SetDone& done);

    QDBusConnection m_bus;
    CapabilityCheck m_holdsSysTime;
    RealtimeStepper m_stepRealtime;
    // Parent of the pending calls' watchers and context of their callbacks: destroyed first,
    // so no callback runs on a destroyed adapter.
    QObject m_calls;
};

} // namespace kelvane
