// The local time zone as the C library reads it, on the real rules of Europe/Berlin, and the
// clock time of a start counted on them.

#include "PosixTimeZone.h"

#include "NextClockTime.h"
#include "NextClockTimeCases.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace kelvane::testing {
namespace {

class BerlinTime : public ::testing::Test {
protected:
    void SetUp() override {
        struct stat info {};
        if (stat("/usr/share/zoneinfo/Europe/Berlin", &info) != 0)
            GTEST_SKIP() << "no time zone data (tzdata)";
        if (const char* old = std::getenv("TZ"))
            m_oldZone = old;
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
    void TearDown() override {
        if (m_oldZone)
            setenv("TZ", m_oldZone->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    PosixTimeZone zone;

private:
    std::optional<std::string> m_oldZone;
};

TEST_F(BerlinTime, TheOffsetFollowsSummerTime) {
    EXPECT_EQ(zone.utcOffsetAt(unixSecondsOf({2026, 1, 15, 12, 0, 0, 0})), 3600);
    EXPECT_EQ(zone.utcOffsetAt(unixSecondsOf({2026, 6, 1, 12, 0, 0, 0})), 7200);
    // The changes, to the second.
    EXPECT_EQ(zone.utcOffsetAt(unixSecondsOf({2026, 3, 29, 0, 59, 59, 0})), 3600);
    EXPECT_EQ(zone.utcOffsetAt(unixSecondsOf({2026, 3, 29, 1, 0, 0, 0})), 7200);
    EXPECT_EQ(zone.utcOffsetAt(unixSecondsOf({2026, 10, 25, 1, 0, 0, 0})), 3600);
}

TEST_F(BerlinTime, ClockTimesCountTheDaysRealLength) {
    for (const ClockCase& c : berlinClockCases())
        EXPECT_EQ(secondsUntilNext(c.now, c.hour, c.minute, zone), c.expected) << c.name;
}

} // namespace
} // namespace kelvane::testing
