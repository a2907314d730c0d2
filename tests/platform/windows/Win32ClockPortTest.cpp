#include "Win32ClockPort.h"

#include "Win32ErrorText.h"

#include <ctime>
#include <gmock/gmock.h>
#include <ostream>
#include <windows.h>

namespace kelvane::testing {
namespace {

// SetSystemTime is never called for real: under Wine as root it may set the host's clock.
std::vector<SYSTEMTIME> setCalls;
BOOL setResult = TRUE;
DWORD setError = 0;
SYSTEMTIME fakeNow{};

BOOL WINAPI fakeSetSystemTime(const SYSTEMTIME* time) {
    setCalls.push_back(*time);
    SetLastError(setError);
    return setResult;
}

void WINAPI fakeGetSystemTime(SYSTEMTIME* time) {
    *time = fakeNow;
}

SYSTEMTIME systemTime(int y, int mo, int d, int h, int mi, int s, int ms) {
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(y);
    t.wMonth = static_cast<WORD>(mo);
    t.wDay = static_cast<WORD>(d);
    t.wHour = static_cast<WORD>(h);
    t.wMinute = static_cast<WORD>(mi);
    t.wSecond = static_cast<WORD>(s);
    t.wMilliseconds = static_cast<WORD>(ms);
    return t;
}

class Win32Clock : public ::testing::Test {
protected:
    void SetUp() override {
        setCalls.clear();
        setResult = TRUE;
        setError = 0;
        api.setSystemTime = &fakeSetSystemTime;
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

struct StepCase {
    const char* name;
    SYSTEMTIME now;
    std::int64_t offsetMicroseconds;
    SYSTEMTIME set;
};
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class Win32ClockStep : public Win32Clock, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Win32ClockStep, SetsTheUtcTimeMovedByTheOffset) {
    fakeNow = GetParam().now;
    api.getSystemTime = &fakeGetSystemTime;
    Win32ClockPort clock(api);
    std::vector<ClockPort::SetResult> results;
    clock.stepClock(GetParam().offsetMicroseconds,
                    [&](const ClockPort::SetResult& result) { results.push_back(result); });

    ASSERT_EQ(setCalls.size(), 1u);
    const SYSTEMTIME& set = setCalls[0];
    const SYSTEMTIME& expected = GetParam().set;
    EXPECT_EQ(set.wYear, expected.wYear);
    EXPECT_EQ(set.wMonth, expected.wMonth);
    EXPECT_EQ(set.wDay, expected.wDay);
    EXPECT_EQ(set.wHour, expected.wHour);
    EXPECT_EQ(set.wMinute, expected.wMinute);
    EXPECT_EQ(set.wSecond, expected.wSecond);
    EXPECT_EQ(set.wMilliseconds, expected.wMilliseconds);
    ASSERT_EQ(results.size(), 1u) << "reported before stepClock returns";
    EXPECT_TRUE(results[0].ok);
    EXPECT_EQ(results[0].reason, "");
}

INSTANTIATE_TEST_SUITE_P(
    Steps, Win32ClockStep,
    ::testing::Values(
        // Where summer time ends in central Europe: 02:59:59.500 CEST, then 02:00:01.099 CET.
        StepCase{"IntoTheRepeatedHour", systemTime(2026, 10, 25, 0, 59, 59, 500), 1599000,
                 systemTime(2026, 10, 25, 1, 0, 1, 99)},
        StepCase{"IntoALeapDayMonthEnd", systemTime(2024, 2, 29, 23, 59, 58, 999), 1001000,
                 systemTime(2024, 3, 1, 0, 0, 0, 0)},
        StepCase{"BackAcrossAYearEnd", systemTime(2027, 1, 1, 0, 0, 0, 200), -500000,
                 systemTime(2026, 12, 31, 23, 59, 59, 700)},
        StepCase{"FromAClockResetTo1970", systemTime(1970, 1, 1, 0, 0, 0, 0), 2208988799999000,
                 systemTime(2039, 12, 31, 23, 59, 59, 999)}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(Win32Clock, ARefusalReportsTheSystemsMessage) {
    setResult = FALSE;
    setError = ERROR_PRIVILEGE_NOT_HELD;
    Win32ClockPort clock(api);
    std::vector<ClockPort::SetResult> results;
    clock.stepClock(1500000,
                    [&](const ClockPort::SetResult& result) { results.push_back(result); });

    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].ok);
    EXPECT_EQ(results[0].reason, win32ErrorText(ERROR_PRIVILEGE_NOT_HELD));
}

TEST(Win32ErrorTextTest, GivesTheSystemsTextOrTheNumber) {
    const std::string text = win32ErrorText(ERROR_ACCESS_DENIED);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
    EXPECT_EQ(win32ErrorText(0x2BADBEEF), "System error 732806895");
}

} // namespace
} // namespace kelvane::testing
