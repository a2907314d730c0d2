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
                               RealtimeSetter setRealtime)
    : m_bus(std::move(systemBus))
    , m_holdsSysTime(std::move(holdsSysTime))
    , m_setRealtime(std::move(setRealtime)) {}

TimedatedClock::~TimedatedClock() = default;

CalendarTime TimedatedClock::utcNow() {
    return calendarOf(QDateTime::currentDateTimeUtc());
}

CalendarTime TimedatedClock::localNow() {
    return calendarOf(QDateTime::currentDateTime());
}

std::int64_t TimedatedClock::localToUtcMicroseconds(const CalendarTime& local) {
    const QDateTime t(QDate(local.year, local.month, local.day),
                      QTime(local.hour, local.minute, local.second, local.millisecond),
                      Qt::LocalTime);
    return t.toMSecsSinceEpoch() * 1000;
}

void TimedatedClock::setLocalTime(const CalendarTime& local, SetDone done) {
    const std::int64_t usecUtc = localToUtcMicroseconds(local);
    const std::int64_t startedMs = QDateTime::currentMSecsSinceEpoch();

    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("SetTime"));
    call << static_cast<qlonglong>(usecUtc) << false << true;
    call.setInteractiveAuthorizationAllowed(true);

    if (!m_bus.isConnected()) {
        const QDBusError error = m_bus.lastError();
        QTimer::singleShot(0, &m_calls, [this, usecUtc, startedMs, error, done] {
            const QString why = error.isValid() ? reasonOf(error) : QStringLiteral("no system bus");
            const std::int64_t late = (QDateTime::currentMSecsSinceEpoch() - startedMs) * 1000;
            setItself(usecUtc + late, why, done);
        });
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kSetTimeTimeoutMs), &m_calls);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_calls,
                     [this, watcher, usecUtc, startedMs, done] {
                         watcher->deleteLater();
                         finish(watcher->reply(), usecUtc, startedMs, done);
                     });
}

void TimedatedClock::finish(const QDBusMessage& reply, std::int64_t usecUtc, std::int64_t startedMs,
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
    // The time the question took is added, so the clock gets the time meant now.
    const std::int64_t late = (QDateTime::currentMSecsSinceEpoch() - startedMs) * 1000;
    setItself(usecUtc + late, reasonOf(error), done);
}

void TimedatedClock::setItself(std::int64_t usecUtc, const QString& why, const SetDone& done) {
    if (!m_holdsSysTime || !m_holdsSysTime() || !m_setRealtime) {
        done({false, ("systemd-timedated unavailable (" + why + ")").toStdString()});
        return;
    }
    const int error = m_setRealtime(usecUtc);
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

TimedatedClock::RealtimeSetter TimedatedClock::systemRealtimeSetter() {
    return [](std::int64_t usecUtc) {
        timespec ts{};
        ts.tv_sec = static_cast<time_t>(usecUtc / 1000000);
        ts.tv_nsec = static_cast<long>((usecUtc % 1000000) * 1000);
        if (ts.tv_nsec < 0) {
            ts.tv_nsec += 1000000000L;
            --ts.tv_sec;
        }
        return clock_settime(CLOCK_REALTIME, &ts) == 0 ? 0 : errno;
    };
}

} // namespace kelvane
