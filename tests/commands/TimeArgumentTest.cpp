#include "TimeArgument.h"

#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

using Kind = TimeArgument::Kind;

struct TimeCase {
    const char* name;
    const char* text;
    std::optional<TimeArgument> expected;
    const char* error = ""; // the start of the reason, for the refused ones
};

class TimeArgumentParse : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeArgumentParse, ReadsTheTimeOrSaysWhyNot) {
    const TimeParse parsed = parseTimeArgument(GetParam().text);
    EXPECT_EQ(parsed.time, GetParam().expected);
    if (GetParam().expected) {
        EXPECT_EQ(parsed.error, "");
    } else {
        EXPECT_EQ(parsed.error.rfind(GetParam().error, 0), 0u) << parsed.error;
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, TimeArgumentParse,
    ::testing::Values(TimeCase{"Minutes", "90m", TimeArgument{Kind::Length, 1, 30}},
                      TimeCase{"HoursAndMinutes", "1h30m", TimeArgument{Kind::Length, 1, 30}},
                      TimeCase{"Hours", "2h", TimeArgument{Kind::Length, 2, 0}},
                      TimeCase{"UpperCaseLetters", "1H5M", TimeArgument{Kind::Length, 1, 5}},
                      TimeCase{"MinutesRollIntoHours", "1h75m", TimeArgument{Kind::Length, 2, 15}},
                      TimeCase{"OneMinute", "1m", TimeArgument{Kind::Length, 0, 1}},
                      TimeCase{"TheLongest", "900h", TimeArgument{Kind::Length, 900, 0}},
                      TimeCase{"TheLongestInMinutes", "54000m", TimeArgument{Kind::Length, 900, 0}},
                      TimeCase{"LeadingZeros", "007m", TimeArgument{Kind::Length, 0, 7}},
                      TimeCase{"ClockTime", "23:30", TimeArgument{Kind::ClockTime, 23, 30}},
                      TimeCase{"ClockTimeOneDigitHour", "7:05",
                               TimeArgument{Kind::ClockTime, 7, 5}},
                      TimeCase{"Midnight", "00:00", TimeArgument{Kind::ClockTime, 0, 0}}),
    [](const ::testing::TestParamInfo<TimeCase>& param) { return std::string(param.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Refused, TimeArgumentParse,
    ::testing::Values(TimeCase{"UnknownUnit", "12x", std::nullopt, "'12x' is not a time: use 90m"},
                      TimeCase{"BareNumber", "90", std::nullopt, "'90' is not a time"},
                      TimeCase{"Empty", "", std::nullopt, "no time given"},
                      TimeCase{"MinutesBeforeHours", "30m1h", std::nullopt, "'30m1h' is not"},
                      TimeCase{"TwiceTheSameUnit", "1h2h", std::nullopt, "'1h2h' is not"},
                      TimeCase{"UnitWithoutNumber", "h", std::nullopt, "'h' is not"},
                      TimeCase{"TrailingNumber", "1h30", std::nullopt, "'1h30' is not"},
                      TimeCase{"Blank", "1h 30m", std::nullopt, "'1h 30m' is not"},
                      TimeCase{"Negative", "-5m", std::nullopt, "'-5m' is not"},
                      TimeCase{"Zero", "0m", std::nullopt, "'0m' is too short"},
                      TimeCase{"OverTheLongest", "900h1m", std::nullopt,
                               "'900h1m' is longer than the countdown's 900 hours"},
                      TimeCase{"HugeNumber", "99999999999999999999999h", std::nullopt,
                               "'99999999999999999999999h' is longer"},
                      TimeCase{"ClockOutOfRange", "25:99", std::nullopt,
                               "'25:99' is not a clock time: hours go up to 23, minutes to 59"},
                      TimeCase{"ClockHour24", "24:00", std::nullopt, "'24:00' is not a clock"},
                      TimeCase{"ClockMinuteOneDigit", "7:5", std::nullopt, "'7:5' is not a time"},
                      TimeCase{"ClockWithSeconds", "7:05:00", std::nullopt, "'7:05:00' is not"},
                      TimeCase{"ClockWithoutHour", ":30", std::nullopt, "':30' is not"}),
    [](const ::testing::TestParamInfo<TimeCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace kelvane::testing
