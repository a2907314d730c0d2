#pragma once

#include <QDateTime>
#include <cstdint>

namespace kelvane {

// Whole seconds from `now` (its fraction of a second dropped) to the next `hour`:`minute`:00
// in now's time zone: 1 to 86400, a clock time that is now being tomorrow's. A day with a
// clock change counts its real length; a time the change skips counts as the moment after
// the gap.
std::uint32_t secondsUntilNext(const QDateTime& now, int hour, int minute);

} // namespace kelvane
