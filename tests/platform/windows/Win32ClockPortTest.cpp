#include "Win32ClockPort.h"

#include "Win32ErrorText.h"

#include <ctime>
#include <gmock/gmock.h>
#include <windows.h>

namespace kelvane::testing {
namespace {

// SetLocalTime is never called for real: under Wine as root it may set the host's clock.
struct SetCall {
    SYSTEMTIME time;
};
std::vector<SetCall> setCalls;
BOOL setResult = TRUE;
DWORD setError = 0;

BOOL WINAPI fakeSetLocalTime(const SYSTEMTIME* time) {
    setCalls.push_back({*time});
    SetLastError(setError);
    return setResult;
}

class Win32Clock : public ::testing::Test {
protected:
    void SetUp() override {
        setCalls.clear();
        setResult = TRUE;
        setError = 0;
        api.setLocalTime = &fakeSetLocalTime;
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

TEST_F(Win32Clock, SetsEveryFieldButTheDayOfTheWeek) {
    Win32ClockPort clock(api);
    std::vector<ClockPort::SetResult> results;
    clock.setLocalTime({2024, 2, 29, 23, 59, 58, 999},
                       [&](const ClockPort::SetResult& result) { results.push_back(result); });

    ASSERT_EQ(setCalls.size(), 1u);
    const SYSTEMTIME& set = setCalls[0].time;
    EXPECT_EQ(set.wYear, 2024);
    EXPECT_EQ(set.wMonth, 2);
    EXPECT_EQ(set.wDay, 29);
    EXPECT_EQ(set.wHour, 23);
    EXPECT_EQ(set.wMinute, 59);
    EXPECT_EQ(set.wSecond, 58);
    EXPECT_EQ(set.wMilliseconds, 999);
    EXPECT_EQ(set.wDayOfWeek, 0);
    ASSERT_EQ(results.size(), 1u) << "reported before setLocalTime returns";
    EXPECT_TRUE(results[0].ok);
    EXPECT_EQ(results[0].reason, "");
}

TEST_F(Win32Clock, ARefusalReportsTheSystemsMessage) {
    setResult = FALSE;
    setError = ERROR_PRIVILEGE_NOT_HELD;
    Win32ClockPort clock(api);
    std::vector<ClockPort::SetResult> results;
    clock.setLocalTime({2030, 1, 1, 0, 0, 0, 0},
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
