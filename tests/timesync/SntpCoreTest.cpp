#include "DateTimeValue.h"
#include "NtpStamp.h"
#include "ReplyCheck.h"
#include "SntpExchange.h"
#include "SntpPacket.h"

#include <array>
#include <gtest/gtest.h>
#include <ostream>

namespace kelvane {
namespace {

CalendarTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return {y, mo, d, h, mi, s, ms};
}

TEST(SntpRequest, IsVersionFourClientModeAndOtherwiseZero) {
    const SntpPacket request = SntpPacket::request();
    ASSERT_EQ(request.bytes().size(), 48u);
    EXPECT_EQ(request.bytes()[0], 0x23);
    EXPECT_EQ(request.leapIndicator(), 0);
    EXPECT_EQ(request.version(), 4);
    EXPECT_EQ(request.mode(), SntpPacket::kModeClient);
    for (std::size_t i = 1; i < 48; ++i)
        EXPECT_EQ(request.bytes()[i], 0) << "byte " << i;
}

struct StampCase {
    const char* name;
    CalendarTime utc;
    std::uint32_t seconds;
    std::uint32_t fraction;
};
void PrintTo(const StampCase& c, std::ostream* os) {
    *os << c.name;
}

class NtpNowTest : public ::testing::TestWithParam<StampCase> {};

TEST_P(NtpNowTest, GivesSecondsSince1900AndTheRoundedFraction) {
    const NtpStamp stamp = ntpNow(GetParam().utc);
    EXPECT_EQ(stamp.seconds, GetParam().seconds);
    EXPECT_EQ(stamp.fraction, GetParam().fraction);
}

INSTANTIATE_TEST_SUITE_P(
    Stamps, NtpNowTest,
    ::testing::Values(
        StampCase{"Epoch", at(1900, 1, 1), 0, 0},
        StampCase{"HalfASecondAfterTheEpoch", at(1900, 1, 1, 0, 0, 0, 500), 0, 2147483648u},
        StampCase{"Year2000", at(2000, 1, 1), 3155673600u, 0},
        StampCase{"UnixEpoch", at(1970, 1, 1), 2208988800u, 0},
        // 999 / 1000 * 2^32 = 4290672328.704
        StampCase{"LastMillisecond", at(2000, 1, 1, 0, 0, 0, 999), 3155673600u, 4290672329u},
        // 1 / 1000 * 2^32 = 4294967.296
        StampCase{"FirstMillisecond", at(2000, 1, 1, 0, 0, 0, 1), 3155673600u, 4294967u},
        StampCase{"LeapDay2024", at(2024, 2, 29, 12, 0, 0), 3918196800u, 0},
        StampCase{"LastSecondBeforeTheWrap", at(2036, 2, 7, 6, 28, 15), 4294967295u, 0},
        StampCase{"TheWrap", at(2036, 2, 7, 6, 28, 16), 0, 0},
        StampCase{"AfterTheWrap", at(2036, 2, 7, 6, 28, 17, 250), 1, 1073741824u}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(NtpToSeconds, AddsTheFraction) {
    EXPECT_DOUBLE_EQ(ntpToSeconds({0, 2147483648u}), 0.5);
    EXPECT_DOUBLE_EQ(ntpToSeconds({3155673600u, 1073741824u}), 3155673600.25);
    EXPECT_DOUBLE_EQ(ntpToSeconds({4294967295u, 0}), 4294967295.0);
}

TEST(NtpStampWire, IsBigEndian) {
    std::array<std::uint8_t, 8> bytes{};
    NtpStamp{0x01020304u, 0xA0B0C0D0u}.write(bytes.data());
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 0xA0, 0xB0, 0xC0, 0xD0}));
    EXPECT_EQ(NtpStamp::read(bytes.data()), (NtpStamp{0x01020304u, 0xA0B0C0D0u}));
}

// The two worked examples: a local clock 1.599 s behind, and one 1.5 s ahead.
struct ExchangeCase {
    const char* name;
    SntpExchange exchange;
    double offset;
    double delay;
    const char* errorText;
    const char* rttText;
};
void PrintTo(const ExchangeCase& c, std::ostream* os) {
    *os << c.name;
}

class ExchangeTest : public ::testing::TestWithParam<ExchangeCase> {};

TEST_P(ExchangeTest, GivesOffsetDelayAndTheirTexts) {
    const ExchangeCase& c = GetParam();
    EXPECT_NEAR(c.exchange.offset(), c.offset, 1e-9);
    EXPECT_NEAR(c.exchange.delay(), c.delay, 1e-9);
    EXPECT_EQ(clockErrorText(c.exchange.error(), "."), c.errorText);
    EXPECT_EQ(roundTripText(c.exchange.delay()), c.rttText);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExchangeTest,
                         ::testing::Values(ExchangeCase{"LocalClockBehind",
                                                        {100.000, 101.600, 101.601, 100.003},
                                                        1.599,
                                                        0.002,
                                                        "  -1.599",
                                                        "2"},
                                           ExchangeCase{"LocalClockAhead",
                                                        {100.000, 98.502, 98.503, 100.005},
                                                        -1.5,
                                                        0.004,
                                                        "   1.500",
                                                        "4"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ClockErrorText, UsesTheUsersSeparatorAndGrowsPastEightCharacters) {
    EXPECT_EQ(clockErrorText(1.5, ","), "   1,500");
    EXPECT_EQ(clockErrorText(-0.0004, "."), "  -0.000");
    EXPECT_EQ(clockErrorText(0.0, "."), "   0.000");
    EXPECT_EQ(clockErrorText(-86400.0, "."), "-86400.000");
    EXPECT_EQ(clockErrorText(12.3456, "."), "  12.346");
    // A separator of several bytes still counts as one character.
    EXPECT_EQ(clockErrorText(1.5, "\xD9\xAB"), "   1\xD9\xAB"
                                               "500");
}

TEST(RoundTripText, RoundsHalvesToEven) {
    EXPECT_EQ(roundTripText(0.0005), "0");
    EXPECT_EQ(roundTripText(0.0015), "2");
    EXPECT_EQ(roundTripText(0.0025), "2");
    EXPECT_EQ(roundTripText(0.0045), "4");
    EXPECT_EQ(roundTripText(0.0125), "12");
    EXPECT_EQ(roundTripText(0.0126), "13");
    EXPECT_EQ(roundTripText(-0.003), "-3");
}

// The corrected time is one value, split afterwards.
struct CorrectionCase {
    const char* name;
    CalendarTime local;
    double offset;
    CalendarTime corrected;
};
void PrintTo(const CorrectionCase& c, std::ostream* os) {
    *os << c.name;
}

class CorrectionTest : public ::testing::TestWithParam<CorrectionCase> {};

TEST_P(CorrectionTest, CarriesAcrossCalendarBoundaries) {
    const CorrectionCase& c = GetParam();
    EXPECT_EQ(DateTimeValue::fromCalendar(c.local).plusSeconds(c.offset).calendar(), c.corrected);
}

INSTANTIATE_TEST_SUITE_P(
    Corrections, CorrectionTest,
    ::testing::Values(CorrectionCase{"AcrossMidnight", at(2026, 3, 14, 23, 59, 59, 500), 1.5,
                                     at(2026, 3, 15, 0, 0, 1, 0)},
                      CorrectionCase{"BackAcrossMidnight", at(2026, 3, 15, 0, 0, 0, 200), -0.5,
                                     at(2026, 3, 14, 23, 59, 59, 700)},
                      CorrectionCase{"AcrossAMonthEnd", at(2026, 4, 30, 23, 59, 58, 0), 2.25,
                                     at(2026, 5, 1, 0, 0, 0, 250)},
                      CorrectionCase{"IntoALeapDay", at(2024, 2, 28, 23, 59, 59, 999), 0.002,
                                     at(2024, 2, 29, 0, 0, 0, 1)},
                      CorrectionCase{"PastAFebruaryWithoutLeapDay", at(2100, 2, 28, 23, 0, 0, 0),
                                     3600.0, at(2100, 3, 1, 0, 0, 0, 0)},
                      CorrectionCase{"BackAcrossAYearEnd", at(2027, 1, 1, 0, 0, 1, 0), -2.0,
                                     at(2026, 12, 31, 23, 59, 59, 0)},
                      CorrectionCase{"ADayAhead", at(2026, 12, 31, 12, 0, 0, 0), 86400.0,
                                     at(2027, 1, 1, 12, 0, 0, 0)},
                      CorrectionCase{"RoundsToTheMillisecond", at(2026, 6, 1, 10, 0, 0, 0),
                                     0.0004999, at(2026, 6, 1, 10, 0, 0, 0)}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(DateTimeValue, RoundTripsEveryDayOfFourCenturies) {
    DateTimeValue value = DateTimeValue::fromCalendar(at(1900, 1, 1, 12));
    CalendarTime previous = value.calendar();
    for (int day = 0; day < 146097; ++day) {
        value = value.plusMilliseconds(DateTimeValue::kMsPerDay);
        const CalendarTime next = value.calendar();
        ASSERT_EQ(DateTimeValue::fromCalendar(next), value) << next.year << "-" << next.month;
        ASSERT_TRUE(next.day == previous.day + 1 || next.day == 1) << next.year;
        previous = next;
    }
    EXPECT_EQ(previous, at(2300, 1, 1, 12));
}

// A server reply that passes every check; each case spoils one field.
std::array<std::uint8_t, 48> goodReply() {
    std::array<std::uint8_t, 48> r{};
    r[0] = 0x24; // leap 0, version 4, mode 4
    r[1] = 2;    // stratum
    r[32] = 0xEE;
    r[40] = 0xEE;
    r[47] = 1;
    return r;
}

struct CheckCase {
    const char* name;
    void (*spoil)(std::array<std::uint8_t, 48>&);
    std::size_t size;
    ReplyFault fault;
    const char* text;
};
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplyCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ReplyCheckTest, RefusesWithTheReason) {
    auto reply = goodReply();
    GetParam().spoil(reply);
    const ReplyCheck check = checkReply(reply.data(), GetParam().size);
    EXPECT_EQ(check.fault, GetParam().fault);
    EXPECT_EQ(refusalText(check), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, ReplyCheckTest,
    ::testing::Values(
        CheckCase{"Good", [](auto&) {}, 48, ReplyFault::None, ""},
        CheckCase{"VersionThree", [](auto& r) { r[0] = 0x1C; }, 48, ReplyFault::None, ""},
        CheckCase{"LeapSecondAnnounced", [](auto& r) { r[0] = 0x64; }, 48, ReplyFault::None, ""},
        CheckCase{"StratumFifteen", [](auto& r) { r[1] = 15; }, 48, ReplyFault::None, ""},
        CheckCase{"F1Truncated", [](auto&) {}, 47, ReplyFault::TooShort,
                  "reply refused: 47 bytes."},
        CheckCase{"F1Empty", [](auto&) {}, 0, ReplyFault::TooShort, "reply refused: 0 bytes."},
        CheckCase{"F2VersionTwo", [](auto& r) { r[0] = 0x14; }, 48, ReplyFault::BadVersion,
                  "reply refused: version 2."},
        CheckCase{"F2VersionSix", [](auto& r) { r[0] = 0x34; }, 48, ReplyFault::BadVersion,
                  "reply refused: version 6."},
        CheckCase{"F3ClientMode", [](auto& r) { r[0] = 0x23; }, 48, ReplyFault::NotServerMode,
                  "reply refused: mode 3."},
        CheckCase{"F3BroadcastMode", [](auto& r) { r[0] = 0x25; }, 48, ReplyFault::NotServerMode,
                  "reply refused: mode 5."},
        CheckCase{"6aKissOfDeath",
                  [](auto& r) {
                      r[0] = 0xE4; // leap 3 as well, as ntpsec sends it
                      r[1] = 0;
                      r[12] = 'R', r[13] = 'A', r[14] = 'T', r[15] = 'E';
                      std::fill(r.begin() + 24, r.end(), 0);
                  },
                  48, ReplyFault::KissOfDeath, "reply refused: kiss-o'-death RATE."},
        CheckCase{"6bUnsynchronised", [](auto& r) { r[0] = 0xE4; }, 48, ReplyFault::Unsynchronised,
                  "reply refused: server not synchronized."},
        CheckCase{"6bUnsynchronisedStratumZeroWithoutCode",
                  [](auto& r) {
                      r[0] = 0xE4;
                      r[1] = 0;
                  },
                  48, ReplyFault::Unsynchronised, "reply refused: server not synchronized."},
        CheckCase{"6cStratumZeroWithoutCode", [](auto& r) { r[1] = 0; }, 48, ReplyFault::BadStratum,
                  "reply refused: stratum 0."},
        CheckCase{"6cStratumSixteen", [](auto& r) { r[1] = 16; }, 48, ReplyFault::BadStratum,
                  "reply refused: stratum 16."},
        CheckCase{"3ZeroTransmitTime", [](auto& r) { std::fill(r.begin() + 40, r.end(), 0); }, 48,
                  ReplyFault::NoTransmitTime, "reply refused: no transmit time."}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ReplyCheck, AcceptsALongerDatagramAndRefusesNone) {
    std::array<std::uint8_t, 68> longer{};
    const auto good = goodReply();
    std::copy(good.begin(), good.end(), longer.begin());
    EXPECT_TRUE(checkReply(longer.data(), longer.size()).ok());
    EXPECT_EQ(checkReply(nullptr, 48).fault, ReplyFault::TooShort);
}

} // namespace
} // namespace kelvane
