// The trigger options as users type them and as the session's channel carries them: each
// form, the mistakes users make, and the way back from a trigger to its words.

#include "TriggerWords.h"

#include "TriggerCases.h"

#include <gtest/gtest.h>
#include <random>

namespace kelvane::testing {
namespace {

struct WordsCase {
    const char* name;
    const char* option;
    const char* value;
    std::optional<Trigger> expected;
    const char* error = ""; // the start of the line, for the refused ones
};

std::string caseName(const ::testing::TestParamInfo<WordsCase>& info) {
    return info.param.name;
}

class TriggerOptionParse : public ::testing::TestWithParam<WordsCase> {};

TEST_P(TriggerOptionParse, ReadsTheTriggerOrSaysInOneLineWhyNot) {
    const TriggerParse parsed = parseTriggerOption(GetParam().option, GetParam().value);
    EXPECT_EQ(parsed.trigger, GetParam().expected) << parsed.error;
    if (GetParam().expected) {
        EXPECT_EQ(parsed.error, "");
    } else {
        EXPECT_EQ(parsed.error.rfind(GetParam().error, 0), 0u) << parsed.error;
        EXPECT_EQ(parsed.error.find_first_of("\r\n"), std::string::npos) << parsed.error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, TriggerOptionParse,
    ::testing::Values(
        WordsCase{"ClockTime", "--at", "23:30", atClock(23, 30)},
        WordsCase{"ClockTimeOneDigitHour", "--at", "7:05", atClock(7, 5)},
        WordsCase{"Midnight", "--at", "00:00", atClock(0, 0)},
        WordsCase{"OptionWithOneDash", "-at", "6:00", atClock(6, 0)},
        WordsCase{"OptionWithoutDashes", "at", "6:00", atClock(6, 0)},
        WordsCase{"IdleMinutes", "--when-idle", "30m", whenAway(30)},
        WordsCase{"IdleHours", "--when-idle", "1h", whenAway(60)},
        WordsCase{"IdleHoursAndMinutes", "--when-idle", "1h30m", whenAway(90)},
        WordsCase{"IdleMinutesPastAnHour", "--when-idle", "90m", whenAway(90)},
        WordsCase{"IdleUpperCase", "--when-idle", "1H5M", whenAway(65)},
        WordsCase{"IdleTheLongest", "--when-idle", "900h", whenAway(54000)},
        WordsCase{"ProgramName", "--when-ends", "firefox", whenEnds("firefox")},
        WordsCase{"ProgramNameWithBlank", "--when-ends", "Web Content", whenEnds("Web Content")},
        WordsCase{"ProgramNameWithDigits", "--when-ends", "python3", whenEnds("python3")},
        WordsCase{"ProcessId", "--when-ends", "4242", whenProcessEnds(4242)},
        WordsCase{"QuietEveryLimit", "--when-quiet", "cpu=5%,net=50KB/s,disk=1MB/s,for=5m",
                  whenQuiet(quietLimits(5.0, 50 * kKB, kMB, 5))},
        WordsCase{"QuietAnyOrder", "--when-quiet", "for=1h,disk=1.5MB/s",
                  whenQuiet(quietLimits(std::nullopt, std::nullopt, 1536 * kKB, 60))},
        WordsCase{"QuietBlanksAndCase", "--when-quiet", " CPU = 2.5 % , For=10m ",
                  whenQuiet(quietLimits(2.5, std::nullopt, std::nullopt, 10))},
        WordsCase{"QuietPercentSignOptional", "--when-quiet", "cpu=5,for=5m",
                  whenQuiet(quietLimits(5.0, std::nullopt, std::nullopt, 5))},
        WordsCase{"QuietBytes", "--when-quiet", "net=512B/s,for=1m",
                  whenQuiet(quietLimits(std::nullopt, 512, std::nullopt, 1))},
        WordsCase{"QuietLowerCaseUnit", "--when-quiet", "net=50kb/s,for=1m",
                  whenQuiet(quietLimits(std::nullopt, 50 * kKB, std::nullopt, 1))},
        // 1.3 * 1048576 = 1363148.8 bytes, rounded.
        WordsCase{"QuietRateRounded", "--when-quiet", "net=1.3 MB/s,for=1m",
                  whenQuiet(quietLimits(std::nullopt, 1363149, std::nullopt, 1))},
        WordsCase{"QuietZeroAndFull", "--when-quiet", "cpu=0%,disk=0B/s,for=1m",
                  whenQuiet(quietLimits(0.0, std::nullopt, 0, 1))},
        WordsCase{"QuietHighestRate", "--when-quiet", "disk=1048576MB/s,for=1m",
                  whenQuiet(quietLimits(std::nullopt, std::nullopt, kMaxQuietRate, 1))}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    Refused, TriggerOptionParse,
    ::testing::Values(
        WordsCase{"UnknownOption", "--when-away", "30m", std::nullopt,
                  "'--when-away' is not a trigger: --at, --when-idle"},
        WordsCase{"ClockEmpty", "--at", "", std::nullopt, "--at needs a clock time such as 23:30"},
        WordsCase{"ClockWithDot", "--at", "23.30", std::nullopt,
                  "--at: '23.30' is not a clock time: use 23:30 or 7:05"},
        WordsCase{"ClockTwelveHour", "--at", "11pm", std::nullopt, "--at: '11pm' is not a clock"},
        WordsCase{"ClockOneDigitMinute", "--at", "7:5", std::nullopt, "--at: '7:5' is not"},
        WordsCase{"ClockHour24", "--at", "24:00", std::nullopt,
                  "--at: '24:00' is not a clock time: hours go up to 23, minutes to 59"},
        WordsCase{"ClockWithSeconds", "--at", "7:05:00", std::nullopt, "--at: '7:05:00' is not"},
        WordsCase{"IdleEmpty", "--when-idle", "", std::nullopt, "--when-idle needs a length"},
        WordsCase{"IdleWithoutUnit", "--when-idle", "30", std::nullopt,
                  "--when-idle: '30' is not a length: use 30m, 1h or 1h30m"},
        WordsCase{"IdleSpelledOut", "--when-idle", "30 min", std::nullopt,
                  "--when-idle: '30 min' is not a length"},
        WordsCase{"IdleFraction", "--when-idle", "1.5h", std::nullopt,
                  "--when-idle: '1.5h' is not a length"},
        WordsCase{"IdleZero", "--when-idle", "0m", std::nullopt,
                  "--when-idle: '0m' is too short: at least a minute"},
        WordsCase{"IdleTooLong", "--when-idle", "900h1m", std::nullopt,
                  "--when-idle: '900h1m' is longer than 900 hours"},
        WordsCase{"IdleHugeNumber", "--when-idle", "99999999999999999999999m", std::nullopt,
                  "--when-idle: '99999999999999999999999m' is longer"},
        WordsCase{"EndsEmpty", "--when-ends", "", std::nullopt,
                  "--when-ends needs a program's name such as firefox, or a process id"},
        WordsCase{"EndsPath", "--when-ends", "/usr/lib/firefox/firefox", std::nullopt,
                  "--when-ends: '/usr/lib/firefox/firefox' is a path: give the program's name, "
                  "'firefox'"},
        WordsCase{"EndsWindowsPath", "--when-ends", "C:\\Tools\\backup.exe", std::nullopt,
                  "--when-ends: 'C:\\Tools\\backup.exe' is a path: give the program's name, "
                  "'backup.exe'"},
        WordsCase{"EndsFolder", "--when-ends", "/usr/bin/", std::nullopt,
                  "--when-ends: '/usr/bin/' is a path: give the program's name, such as"},
        WordsCase{"EndsProcessZero", "--when-ends", "0", std::nullopt,
                  "--when-ends: '0' is no process id"},
        WordsCase{"EndsProcessTooLarge", "--when-ends", "99999999999", std::nullopt,
                  "--when-ends: '99999999999' is too large for a process id"},
        WordsCase{"EndsBlankAtStart", "--when-ends", " firefox", std::nullopt,
                  "--when-ends: ' firefox' has a blank at its start or end"},
        WordsCase{"EndsLineBreak", "--when-ends", "fire\nfox", std::nullopt,
                  "--when-ends: 'fire?fox' holds a control character"},
        WordsCase{"QuietEmpty", "--when-quiet", "", std::nullopt,
                  "--when-quiet needs limits and a time, such as cpu=5%,for=5m"},
        WordsCase{"QuietWithoutFor", "--when-quiet", "cpu=5%", std::nullopt,
                  "--when-quiet: 'for' is missing"},
        WordsCase{"QuietWithoutLimit", "--when-quiet", "for=5m", std::nullopt,
                  "--when-quiet: no limit: give cpu, net or disk"},
        WordsCase{"QuietDuplicate", "--when-quiet", "cpu=5%,net=1MB/s,CPU=3%,for=5m", std::nullopt,
                  "--when-quiet: 'cpu' is given twice"},
        WordsCase{"QuietDuplicateFor", "--when-quiet", "for=5m,cpu=5%,for=10m", std::nullopt,
                  "--when-quiet: 'for' is given twice"},
        WordsCase{"QuietUnknownKey", "--when-quiet", "mem=5%,for=5m", std::nullopt,
                  "--when-quiet: 'mem' is not a limit: use cpu, net, disk and for"},
        WordsCase{"QuietLongKey", "--when-quiet", "network=5MB/s,for=5m", std::nullopt,
                  "--when-quiet: 'network' is not a limit"},
        WordsCase{"QuietNoEquals", "--when-quiet", "cpu5%,for=5m", std::nullopt,
                  "--when-quiet: 'cpu5%' is not key=value"},
        WordsCase{"QuietSemicolon", "--when-quiet", "cpu=5%;for=5m", std::nullopt,
                  "--when-quiet: 'cpu=5%;for=5m' is not a percentage"},
        WordsCase{"QuietTwoCommas", "--when-quiet", "cpu=5%,,for=5m", std::nullopt,
                  "--when-quiet: 'cpu=5%,,for=5m' has an empty part"},
        WordsCase{"QuietTrailingComma", "--when-quiet", "cpu=5%,for=5m,", std::nullopt,
                  "--when-quiet: 'cpu=5%,for=5m,' has an empty part"},
        WordsCase{"QuietNoValue", "--when-quiet", "cpu=,for=5m", std::nullopt,
                  "--when-quiet: 'cpu=' has no value"},
        WordsCase{"QuietPercentOver100", "--when-quiet", "cpu=150%,for=5m", std::nullopt,
                  "--when-quiet: 'cpu=150%' is over 100 %"},
        WordsCase{"QuietPercentNegative", "--when-quiet", "cpu=-5%,for=5m", std::nullopt,
                  "--when-quiet: 'cpu=-5%' is not a percentage"},
        WordsCase{"QuietPercentFourPlaces", "--when-quiet", "cpu=2.1234%,for=5m", std::nullopt,
                  "--when-quiet: 'cpu=2.1234%' is not a percentage"},
        WordsCase{"QuietPercentComma", "--when-quiet", "cpu=2,5%,for=5m", std::nullopt,
                  "--when-quiet: '5%' is not key=value"},
        WordsCase{"QuietRateWithoutPerSecond", "--when-quiet", "net=50KB,for=5m", std::nullopt,
                  "--when-quiet: 'net=50KB' is not a rate: use B/s, KB/s or MB/s, such as "
                  "net=50KB/s"},
        WordsCase{"QuietRateWithoutUnit", "--when-quiet", "disk=50,for=5m", std::nullopt,
                  "--when-quiet: 'disk=50' is not a rate: use B/s, KB/s or MB/s, such as "
                  "disk=50KB/s"},
        WordsCase{"QuietRateInBits", "--when-quiet", "net=10Mbit/s,for=5m", std::nullopt,
                  "--when-quiet: 'net=10Mbit/s' is not a rate"},
        WordsCase{"QuietRateGigabytes", "--when-quiet", "disk=1GB/s,for=5m", std::nullopt,
                  "--when-quiet: 'disk=1GB/s' is not a rate"},
        WordsCase{"QuietRateTooHigh", "--when-quiet", "disk=2000000MB/s,for=5m", std::nullopt,
                  "--when-quiet: 'disk=2000000MB/s' is over the highest limit, 1048576MB/s"},
        WordsCase{"QuietRateHugeNumber", "--when-quiet", "net=99999999999999999999999B/s,for=5m",
                  std::nullopt, "--when-quiet: 'net=99999999999999999999999B/s' is over"},
        WordsCase{"QuietForWithoutUnit", "--when-quiet", "cpu=5%,for=5", std::nullopt,
                  "--when-quiet: 'for=5' is not a length: use 30m, 1h or 1h30m"},
        WordsCase{"QuietForInSeconds", "--when-quiet", "cpu=5%,for=30s", std::nullopt,
                  "--when-quiet: 'for=30s' is not a length"},
        WordsCase{"QuietForZero", "--when-quiet", "cpu=5%,for=0m", std::nullopt,
                  "--when-quiet: 'for=0m' is too short: at least a minute"}),
    caseName);

TEST(TriggerOptions, EveryListedOptionIsRead) {
    for (const char* option : kTriggerOptions) {
        EXPECT_TRUE(isTriggerOption(option));
        const std::string error = parseTriggerOption(option, "").error;
        EXPECT_EQ(error.find("is not a trigger"), std::string::npos) << option << ": " << error;
    }
    EXPECT_FALSE(isTriggerOption("--at"));
    EXPECT_FALSE(isTriggerOption("shutdown"));
}

struct RoundTripCase {
    const char* name;
    const char* option;
    const char* typed;
    const char* words; // what triggerWords gives for it
};

class TriggerWordsRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(TriggerWordsRoundTrip, ComeBackAsTheSameTrigger) {
    const TriggerParse typed = parseTriggerOption(GetParam().option, GetParam().typed);
    ASSERT_TRUE(typed.trigger) << typed.error;
    const std::optional<TriggerWords> words = triggerWords(*typed.trigger);
    ASSERT_TRUE(words);
    EXPECT_EQ(words->value, GetParam().words);
    const TriggerParse back = parseTriggerOption(words->option, words->value);
    EXPECT_EQ(back.trigger, typed.trigger) << back.error;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TriggerWordsRoundTrip,
    ::testing::Values(
        RoundTripCase{"Clock", "at", "07:05", "7:05"},
        RoundTripCase{"ClockLate", "at", "23:30", "23:30"},
        RoundTripCase{"IdleMinutes", "when-idle", "45m", "45m"},
        RoundTripCase{"IdleHours", "when-idle", "120m", "2h"},
        RoundTripCase{"IdleHoursAndMinutes", "when-idle", "90m", "1h30m"},
        RoundTripCase{"Program", "when-ends", "Web Content", "Web Content"},
        RoundTripCase{"Process", "when-ends", "4242", "4242"},
        RoundTripCase{"QuietEveryLimit", "when-quiet", "disk=1MB/s, for=5m,net=50KB/s,cpu=5%",
                      "cpu=5%,net=50KB/s,disk=1MB/s,for=5m"},
        RoundTripCase{"QuietLargestExactUnit", "when-quiet", "cpu=2.50%,disk=1536KB/s,for=90m",
                      "cpu=2.5%,disk=1.5MB/s,for=1h30m"},
        RoundTripCase{"QuietRoundedRate", "when-quiet", "net=1.3MB/s,for=1m", "net=1.3MB/s,for=1m"},
        RoundTripCase{"QuietNoExactMegabytes", "when-quiet", "net=1025KB/s,for=1m",
                      "net=1025KB/s,for=1m"},
        RoundTripCase{"QuietBytes", "when-quiet", "net=1000B/s,for=1m", "net=1000B/s,for=1m"},
        RoundTripCase{"QuietThousandths", "when-quiet", "cpu=0.125,disk=0.001KB/s,for=1m",
                      "cpu=0.125%,disk=1B/s,for=1m"}),
    [](const ::testing::TestParamInfo<RoundTripCase>& param) {
        return std::string(param.param.name);
    });

TEST(TriggerWordsRoundTrip, TheCountdownHasNone) {
    EXPECT_EQ(triggerWords(Trigger{}), std::nullopt);
}

// Every limit the words can hold, small and large: the text written reads back to the same
// number, so that a command never changes on its way through the channel.
TEST(TriggerWordsRoundTrip, EveryRateAndPercentageReadsBack) {
    std::mt19937_64 random(7);
    for (std::uint64_t bytes = 0; bytes < 3 * kMB; bytes += bytes < 4096 ? 1 : 997)
        ASSERT_EQ(readRate(rateWords(bytes)), bytes) << rateWords(bytes);
    for (int i = 0; i < 100'000; ++i) {
        const std::uint64_t bytes = random() % (kMaxQuietRate + 1);
        ASSERT_EQ(readRate(rateWords(bytes)), bytes) << rateWords(bytes);
    }
    for (int thousandths = 0; thousandths <= 100'000; ++thousandths) {
        const std::optional<double> percent =
            readPercent(std::to_string(thousandths / 1000) + "." +
                        std::to_string(1000 + thousandths % 1000).substr(1));
        ASSERT_TRUE(percent);
        ASSERT_EQ(readPercent(percentWords(*percent)), percent) << percentWords(*percent);
    }
}

} // namespace
} // namespace kelvane::testing
