// The synchroniser's handling of one datagram from its server, from the read to the clock
// port: the origin and reply checks, the exchange's arithmetic (eras included) and texts, the
// corrected time and the step of the clock, and what a Kiss-o'-Death does to the schedule.
//
// Input: the datagram, then (when present) one byte of flags and eight bytes of clock shift.
//   flag 1  a new request goes out before the datagram arrives
//   flag 2  bytes 24..31 are replaced by the newest request's random value (an answer)
//   flag 4  ... by the value of the request before it (a late answer)
//   flag 8  ... by the value of the request answered last (a duplicate)
//   shift   milliseconds the clocks move (anywhere within about 300 years of 2026, so across
//           the 2036 wrap and back to 1970)
// Whatever the input, the clock is stepped only for a datagram that echoes the newest
// request's value.

#include "FakeMessageBox.h"
#include "FakeTimerPort.h"
#include "TimeSync.h"
#include "TimeSyncFakes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace kelvane;

namespace {

struct Rig {
    Rig() {
        view.sync = &sync;
        sync.setView(&view);
        ensureRunning();
    }
    // A Kiss-o'-Death DENY or a socket error ends the schedule: choose the server again.
    void ensureRunning() {
        if (sync.state() == SyncState::Running)
            return;
        view.selectServerEntry(0);
        view.selectServerEntry(1);
        sync.pageTick();
    }
    testing::FakeView view;
    testing::FakeSocket socket;
    testing::FakeClock clock;
    testing::FakeOnline detector;
    testing::FakeMessageBox messages;
    testing::FakeTimerPort timers;
    TimeSync sync{socket, clock, detector, messages, timers};
};

enum Flags : std::uint8_t { NewRequest = 1, Echo = 2, EchoLate = 4, EchoAnswered = 8 };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Rig rig;
    rig.ensureRunning();
    std::vector<std::uint8_t> datagram(data, data + (size < 48 ? size : 48));
    const std::uint8_t flags = size > 48 ? data[48] : 0;
    if (size >= 57) {
        std::int64_t shift = 0;
        std::memcpy(&shift, data + 49, sizeof shift);
        shift %= std::int64_t{300} * 365 * DateTimeValue::kMsPerDay;
        const DateTimeValue base = DateTimeValue::fromCalendar({2026, 3, 14, 22, 0, 0, 0});
        rig.clock.utc = base.plusMilliseconds(shift);
        rig.clock.local = rig.clock.utc.plusMilliseconds(3600000);
    }
    if ((flags & NewRequest) != 0)
        rig.sync.requestTime();

    const RequestOrigins origins = rig.sync.requestOrigins();
    const std::optional<NtpStamp> echoed = (flags & Echo) != 0           ? origins.awaited
                                           : (flags & EchoLate) != 0     ? origins.superseded
                                           : (flags & EchoAnswered) != 0 ? origins.answered
                                                                         : std::nullopt;
    if (echoed && datagram.size() >= 32)
        echoed->write(&datagram[24]);
    const bool answersNewest = datagram.size() >= 32 && origins.awaited &&
                               NtpStamp::read(&datagram[24]) == *origins.awaited;

    rig.view.ticked = true;
    rig.clock.steps.clear();
    rig.socket.deliverFromServer(datagram);
    if (!answersNewest && !rig.clock.steps.empty())
        __builtin_trap();
    rig.sync.pageTick();
    rig.socket.sent.clear();
    rig.view.statusHistory.clear();
    return 0;
}
