// The synchroniser's handling of one datagram from its server, from the read to the clock
// port: reply checks, the exchange's arithmetic and texts, the corrected time and its split.
// Bytes 48..55, when present, move the local clocks, so the stamps around the reply vary too.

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
        view.ticked = true;
        view.selectServerEntry(1);
        sync.pageTick();
    }
    testing::FakeView view;
    testing::FakeSocket socket;
    testing::FakeClock clock;
    testing::FakeOnline detector;
    testing::FakeMessageBox messages;
    testing::FakeTimerPort timers;
    TimeSync sync{view, socket, clock, detector, messages, timers};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Rig rig;
    if (size >= 56) {
        std::int64_t shift = 0;
        std::memcpy(&shift, data + 48, sizeof shift);
        // Anywhere within about 300 years of 2026.
        shift %= std::int64_t{300} * 365 * DateTimeValue::kMsPerDay;
        const DateTimeValue base = DateTimeValue::fromCalendar({2026, 3, 14, 22, 0, 0, 0});
        rig.clock.utc = base.plusMilliseconds(shift);
        rig.clock.local = rig.clock.utc.plusMilliseconds(3600000);
    }
    rig.view.ticked = true;
    rig.socket.deliverFromServer(std::vector<std::uint8_t>(data, data + size));
    rig.sync.pageTick();
    rig.socket.sent.clear();
    rig.view.statusHistory.clear();
    rig.clock.setCalls.clear();
    return 0;
}
