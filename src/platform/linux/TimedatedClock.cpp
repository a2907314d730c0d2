#include "TimedatedClock.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDateTime>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kelvane {

namespace {

const QString kService = QStringLiteral("org.freedesktop.timedate1");
const QString kPath = QStringLiteral("/org/freedesktop/timedate1");

CalendarTime calendarOf(const QDateTime& t) {
    CalendarTime c;
    c.year = t.date().year();
    c.month = t.date().month();
    c.day = t.date().day();
    c.hour = t.time().hour();
    c.minute = t.time().minute();
    c.second = t.time().second();
    c.millisecond = t.time().msec();
    return c;
}

// Errors that mean nobody is there to ask, as opposed to timedated saying no.
bool meansNoTimedated(const QDBusError& error) {
    const QString name = error.name();
    return error.type() == QDBusError::ServiceUnknown || error.type() == QDBusError::Disconnected ||
           error.type() == QDBusError::NoServer ||
           name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
           name.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn."));
}

QString reasonOf(const QDBusError& error) {
    return error.message().isEmpty() ? error.name() : error.message();
}

} // namespace

TimedatedClock::TimedatedClock(QDBusConnection systemBus, CapabilityCheck holdsSysTime,
                               RealtimeStepper stepRealtime)
    : m_bus(std::move(systemBus))
    , m_holdsSysTime(std::move(holdsSysTime))
    , m_stepRealtime(std::move(stepRealtime)) {}

TimedatedClock::~TimedatedClock() = default;

CalendarTime TimedatedClock::utcNow() {
    return calendarOf(QDateTime::currentDateTimeUtc());
}

CalendarTime TimedatedClock::localNow() {
    return calendarOf(QDateTime::currentDateTime());
}

void TimedatedClock::stepClock(std::int64_t offsetUsec, SetDone done) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("SetTime"));
    call << static_cast<qlonglong>(offsetUsec) << true << true;
    call.setInteractiveAuthorizationAllowed(true);

    if (!m_bus.isConnected()) {
        const QDBusError error = m_bus.lastError();
        QTimer::singleShot(0, &m_calls, [this, offsetUsec, error, done] {
            const QString why = error.isValid() ? reasonOf(error) : QStringLiteral("no system bus");
            stepItself(offsetUsec, why, done);
        });
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kSetTimeTimeoutMs), &m_calls);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_calls,
                     [this, watcher, offsetUsec, done] {
                         watcher->deleteLater();
                         finish(watcher->reply(), offsetUsec, done);
                     });
}

void TimedatedClock::finish(const QDBusMessage& reply, std::int64_t offsetUsec,
                            const SetDone& done) {
    if (reply.type() != QDBusMessage::ErrorMessage) {
        done({true, {}});
        return;
    }
    const QDBusError error(reply);
    if (!meansNoTimedated(error)) {
        done({false, reasonOf(error).toStdString()});
        return;
    }
    stepItself(offsetUsec, reasonOf(error), done);
}

void TimedatedClock::stepItself(std::int64_t offsetUsec, const QString& why, const SetDone& done) {
    if (!m_holdsSysTime || !m_holdsSysTime() || !m_stepRealtime) {
        done({false, ("systemd-timedated unavailable (" + why + ")").toStdString()});
        return;
    }
    const int error = m_stepRealtime(offsetUsec);
    if (error != 0) {
        done({false, std::string("clock_settime: ") + std::strerror(error)});
        return;
    }
    done({true, {}});
}

bool TimedatedClock::processHoldsSysTime() {
    __user_cap_header_struct header{};
    header.version = _LINUX_CAPABILITY_VERSION_3;
    header.pid = 0;
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    return (data[CAP_SYS_TIME / 32].effective & (1U << (CAP_SYS_TIME % 32))) != 0;
}

timespec TimedatedClock::steppedBy(const timespec& time, std::int64_t offsetUsec) {
    constexpr std::int64_t kNsPerSecond = 1000000000;
    const std::int64_t ns = std::int64_t{time.tv_nsec} + (offsetUsec % 1000000) * 1000;
    std::int64_t seconds = std::int64_t{time.tv_sec} + offsetUsec / 1000000 + ns / kNsPerSecond;
    std::int64_t nsOfSecond = ns % kNsPerSecond;
    if (nsOfSecond < 0) {
        nsOfSecond += kNsPerSecond;
        --seconds;
    }
    timespec stepped{};
    stepped.tv_sec = static_cast<time_t>(seconds);
    stepped.tv_nsec = static_cast<long>(nsOfSecond);
    return stepped;
}

TimedatedClock::RealtimeStepper TimedatedClock::systemRealtimeStepper() {
    return [](std::int64_t offsetUsec) {
        timespec now{};
        if (clock_gettime(CLOCK_REALTIME, &now) != 0)
            return errno;
        const timespec target = steppedBy(now, offsetUsec);
        return clock_settime(CLOCK_REALTIME, &target) == 0 ? 0 : errno;
    };
}

} // namespace kelvane
