#include "Win32ClockPort.h"

#include "Win32ErrorText.h"

#include <ctime>
#include <gmock/gmock.h>
#include <windows.h>

namespace kelvane::testing {
namespace {

// SetSystemTime is never called for real: under Wine as root it may set the host's clock.
std::vector<SYSTEMTIME> setCalls;
BOOL setResult = TRUE;
DWORD setError = 0;

BOOL WINAPI fakeSetSystemTime(const SYSTEMTIME* time) {
    setCalls.push_back(*time);
    SetLastError(setError);
    return setResult;
}

// A fixed instant, 2024-03-31 00:59:59.500 UTC, in a zone one hour ahead of UTC.
void WINAPI fixedSystemTime(SYSTEMTIME* time) {
    *time = SYSTEMTIME{2024, 3, 0, 31, 0, 59, 59, 500};
}
BOOL WINAPI oneHourAhead(const TIME_ZONE_INFORMATION*, const SYSTEMTIME* utc, SYSTEMTIME* local) {
    FILETIME file{};
    SystemTimeToFileTime(utc, &file);
    ULARGE_INTEGER ticks{};
    ticks.LowPart = file.dwLowDateTime;
    ticks.HighPart = file.dwHighDateTime;
    ticks.QuadPart += 36000000000ull;
    file.dwLowDateTime = ticks.LowPart;
    file.dwHighDateTime = ticks.HighPart;
    return FileTimeToSystemTime(&file, local);
}

class Win32Clock : public ::testing::Test {
protected:
    void SetUp() override {
        setCalls.clear();
        setResult = TRUE;
        setError = 0;
        api.setSystemTime = &fakeSetSystemTime;
    }

    std::vector<ClockPort::SetResult> set(const CalendarTime& local) {
        Win32ClockPort clock(api);
        std::vector<ClockPort::SetResult> results;
        clock.setLocalTime(local,
                           [&](const ClockPort::SetResult& result) { results.push_back(result); });
        return results;
    }

    Win32ClockApi api = Win32ClockApi::system();
};

// Seconds between the calendar time and the C library's idea of now, read the same way.
double secondsFrom(const CalendarTime& time, bool utc) {
    std::tm fields{};
    fields.tm_year = time.year - 1900;
    fields.tm_mon = time.month - 1;
    fields.tm_mday = time.day;
    fields.tm_hour = time.hour;
    fields.tm_min = time.minute;
    fields.tm_sec = time.second;
    fields.tm_isdst = -1;
    const std::time_t then = utc ? _mkgmtime(&fields) : std::mktime(&fields);
    return std::difftime(std::time(nullptr), then);
}

TEST_F(Win32Clock, ReadsUtcAndLocalTimeInCalendarFields) {
    Win32ClockPort clock(api);
    const CalendarTime utc = clock.utcNow();
    const CalendarTime local = clock.localNow();
    EXPECT_NEAR(secondsFrom(utc, true), 0.0, 2.0);
    EXPECT_NEAR(secondsFrom(local, false), 0.0, 2.0);
    EXPECT_GE(utc.millisecond, 0);
    EXPECT_LT(utc.millisecond, 1000);
}

// The wanted local time is a shift of the local time now; the same shift of UTC is set.
TEST_F(Win32Clock, SetsTheSystemClockInUtcByTheShiftOfTheLocalTime) {
    api.getSystemTime = &fixedSystemTime;
    api.systemTimeToLocal = &oneHourAhead;
    const auto results = set({2024, 3, 31, 2, 0, 1, 250}); // local now: 01:59:59.500

    ASSERT_EQ(setCalls.size(), 1u);
    const SYSTEMTIME& utc = setCalls[0];
    EXPECT_EQ(utc.wYear, 2024);
    EXPECT_EQ(utc.wMonth, 3);
    EXPECT_EQ(utc.wDay, 31);
    EXPECT_EQ(utc.wHour, 1);
    EXPECT_EQ(utc.wMinute, 0);
    EXPECT_EQ(utc.wSecond, 1);
    EXPECT_EQ(utc.wMilliseconds, 250);
    ASSERT_EQ(results.size(), 1u) << "reported before setLocalTime returns";
    EXPECT_TRUE(results[0].ok);
    EXPECT_EQ(results[0].reason, "");
}

TEST_F(Win32Clock, AddsTheShiftToUtcNowWithTheRealZone) {
    Win32ClockPort clock(api);
    // Ten seconds ahead of the local time now: the clock is set ten seconds ahead of UTC now.
    const CalendarTime local = clock.localNow();
    SYSTEMTIME wanted{};
    FILETIME file{};
    SYSTEMTIME localNow{static_cast<WORD>(local.year),
                        static_cast<WORD>(local.month),
                        0,
                        static_cast<WORD>(local.day),
                        static_cast<WORD>(local.hour),
                        static_cast<WORD>(local.minute),
                        static_cast<WORD>(local.second),
                        static_cast<WORD>(local.millisecond)};
    SystemTimeToFileTime(&localNow, &file);
    ULARGE_INTEGER ticks{};
    ticks.LowPart = file.dwLowDateTime;
    ticks.HighPart = file.dwHighDateTime;
    ticks.QuadPart += 100000000ull;
    file.dwLowDateTime = ticks.LowPart;
    file.dwHighDateTime = ticks.HighPart;
    FileTimeToSystemTime(&file, &wanted);
    set({wanted.wYear, wanted.wMonth, wanted.wDay, wanted.wHour, wanted.wMinute, wanted.wSecond,
         wanted.wMilliseconds});

    ASSERT_EQ(setCalls.size(), 1u);
    const SYSTEMTIME& utc = setCalls[0];
    EXPECT_NEAR(secondsFrom({utc.wYear, utc.wMonth, utc.wDay, utc.wHour, utc.wMinute, utc.wSecond,
                             utc.wMilliseconds},
                            true),
                -10.0, 2.0);
}

TEST_F(Win32Clock, ARefusalReportsTheSystemsMessage) {
    setResult = FALSE;
    setError = ERROR_PRIVILEGE_NOT_HELD;
    const auto results = set({2030, 1, 1, 0, 0, 0, 0});

    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].ok);
    EXPECT_EQ(results[0].reason, win32ErrorText(ERROR_PRIVILEGE_NOT_HELD));
}

TEST_F(Win32Clock, ATimeThatIsNoCalendarTimeIsNotSet) {
    const auto results = set({2030, 13, 1, 0, 0, 0, 0});
    EXPECT_TRUE(setCalls.empty());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].ok);
}

TEST(Win32ErrorTextTest, GivesTheSystemsTextOrTheNumber) {
    const std::string text = win32ErrorText(ERROR_ACCESS_DENIED);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
    EXPECT_EQ(win32ErrorText(0x2BADBEEF), "System error 732806895");
}

} // namespace
} // namespace kelvane::testing
