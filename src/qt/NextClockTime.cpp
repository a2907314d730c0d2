#include "NextClockTime.h"

namespace kelvane {

namespace {

// `hour`:`minute` on `date` in from's time zone. A time that a clock change skips does not
// exist there; it is read with the offset that held before the change, as the C library's
// mktime reads it (02:30 where clocks jump from 02:00 to 03:00 is 03:30).
QDateTime clockTimeOn(const QDateTime& from, QDate date, int hour, int minute) {
    QDateTime target = from;
    target.setDate(date);
    target.setTime(QTime(hour, minute));
    if (target.isValid())
        return target;
    const QDateTime asUtc(date, QTime(hour, minute), Qt::UTC);
    return asUtc.addSecs(-from.offsetFromUtc());
}

} // namespace

std::uint32_t secondsUntilNext(const QDateTime& now, int hour, int minute) {
    // Moving the instant, not the clock reading: in the hour a clock change repeats, setting
    // the time of day could land in the other one.
    const QDateTime from = now.addMSecs(-now.time().msec());
    QDateTime target = clockTimeOn(from, from.date(), hour, minute);
    if (target <= from)
        target = clockTimeOn(from, from.date().addDays(1), hour, minute);
    return static_cast<std::uint32_t>(from.secsTo(target));
}

} // namespace kelvane
