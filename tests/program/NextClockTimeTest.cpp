// The clock time of a start turned into seconds, on a zone with Berlin's summer time (2026:
// from 29 March 01:00 UTC to 25 October 01:00 UTC).

#include "NextClockTime.h"

#include "NextClockTimeCases.h"
#include "TimeZonePort.h"

#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

class Berlin2026 final : public TimeZonePort {
public:
    std::int32_t utcOffsetAt(std::int64_t unixSeconds) override {
        const bool summer = unixSeconds >= kSummerFrom && unixSeconds < kSummerUntil;
        return summer ? 7200 : 3600;
    }

private:
    static constexpr std::int64_t kSummerFrom = 1774746000;  // 2026-03-29 01:00 UTC
    static constexpr std::int64_t kSummerUntil = 1792890000; // 2026-10-25 01:00 UTC
};

TEST(NextClockTime, CountsRealSecondsToTheNextOne) {
    EXPECT_EQ(unixSecondsOf({1970, 1, 1, 0, 0, 0, 0}), 0);
    EXPECT_EQ(unixSecondsOf({2026, 3, 29, 1, 0, 0, 0}), 1774746000);
    Berlin2026 zone;
    for (const ClockCase& c : berlinClockCases())
        EXPECT_EQ(secondsUntilNext(c.now, c.hour, c.minute, zone), c.expected) << c.name;
}

} // namespace
} // namespace kelvane::testing
