#include "DateTimeValue.h"
#include "NtpStamp.h"
#include "ReplyCheck.h"
#include "SntpExchange.h"
#include "SntpPacket.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

namespace kelvane {
namespace {

CalendarTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return {y, mo, d, h, mi, s, ms};
}

TEST(SntpRequest, IsVersionFourClientModeWithTheGivenTransmitStampAndOtherwiseZero) {
    const SntpPacket request = SntpPacket::request({0x01020304u, 0xA0B0C0D0u});
    ASSERT_EQ(request.bytes().size(), 48u);
    EXPECT_EQ(request.bytes()[0], 0x23);
    EXPECT_EQ(request.leapIndicator(), 0);
    EXPECT_EQ(request.version(), 4);
    EXPECT_EQ(request.mode(), SntpPacket::kModeClient);
    for (std::size_t i = 1; i < 40; ++i)
        EXPECT_EQ(request.bytes()[i], 0) << "byte " << i;
    EXPECT_EQ(request.transmitStamp(), (NtpStamp{0x01020304u, 0xA0B0C0D0u}));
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

// RFC 4330 section 3: the top bit of the seconds tells the era of a stamp from elsewhere.
TEST(PlacedSeconds, PutsStampsWithTheTopBitIn1968To2036AndOthersIn2036To2104) {
    EXPECT_EQ(placedSeconds({0x80000000u, 0}), 0x80000000); // 1968-01-20 03:14:08
    EXPECT_EQ(placedSeconds(ntpNow(at(2026, 12, 22, 12))), ntpSecondsOf(at(2026, 12, 22, 12)));
    EXPECT_EQ(placedSeconds({0xFFFFFFFFu, 0}), 0xFFFFFFFF); // 2036-02-07 06:28:15
    EXPECT_EQ(placedSeconds({0, 0}), kNtpEraSeconds);       // 2036-02-07 06:28:16
    EXPECT_EQ(placedSeconds(ntpNow(at(2040, 1, 1))), ntpSecondsOf(at(2040, 1, 1)));
    EXPECT_EQ(placedSeconds({0x7FFFFFFFu, 0}), kNtpEraSeconds + 0x7FFFFFFF); // 2104-02-26
}

TEST(StampDifference, IsSignedAndCarriesAcrossTheWrap) {
    constexpr std::int64_t kSecond = std::int64_t{1} << 32;
    EXPECT_EQ(stampDifference({0, 0}, {0xFFFFFFFFu, 0}), kSecond);
    EXPECT_EQ(stampDifference({0xFFFFFFFFu, 0}, {0, 0}), -kSecond);
    EXPECT_EQ(stampDifference({5, 0x80000000u}, {5, 0}), kSecond / 2);
    EXPECT_EQ(stampDifference({5, 0}, {5, 1}), -1);
}

TEST(NtpStampWire, IsBigEndian) {
    std::array<std::uint8_t, 8> bytes{};
    NtpStamp{0x01020304u, 0xA0B0C0D0u}.write(bytes.data());
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 0xA0, 0xB0, 0xC0, 0xD0}));
    EXPECT_EQ(NtpStamp::read(bytes.data()), (NtpStamp{0x01020304u, 0xA0B0C0D0u}));
}

// Exchanges given by the calendar times of their four stamps (T1 and T4 on the local clock,
// T2 and T3 on the server's): the two worked examples, an exchange across the 2036 wrap, and
// local clocks far from the server's, also in another era.
struct ExchangeCase {
    const char* name;
    CalendarTime t1, t2, t3, t4;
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
    SntpExchange exchange;
    exchange.t1 = ntpNow(c.t1);
    exchange.t2 = ntpNow(c.t2);
    exchange.t3 = ntpNow(c.t3);
    exchange.t4 = ntpNow(c.t4);
    exchange.t4Seconds = ntpSecondsOf(c.t4);
    EXPECT_NEAR(exchange.offset(), c.offset, 1e-6);
    EXPECT_EQ(exchange.offsetMicroseconds(), std::llround(c.offset * 1e6));
    EXPECT_NEAR(exchange.delay(), c.delay, 1e-9);
    EXPECT_EQ(clockErrorText(exchange.error(), "."), c.errorText);
    EXPECT_EQ(roundTripText(exchange.delay()), c.rttText);
}

INSTANTIATE_TEST_SUITE_P(
    Exchanges, ExchangeTest,
    ::testing::Values(
        // T1 = 100.000, T2 = 101.600, T3 = 101.601, T4 = 100.003 s, counted from
        // 2026-03-14 21:58:20 UTC.
        ExchangeCase{"LocalClockBehind", at(2026, 3, 14, 22, 0, 0, 0),
                     at(2026, 3, 14, 22, 0, 1, 600), at(2026, 3, 14, 22, 0, 1, 601),
                     at(2026, 3, 14, 22, 0, 0, 3), 1.599, 0.002, "  -1.599", "2"},
        // T1 = 100.000, T2 = 98.502, T3 = 98.503, T4 = 100.005.
        ExchangeCase{"LocalClockAhead", at(2026, 3, 14, 22, 0, 0, 0),
                     at(2026, 3, 14, 21, 59, 58, 502), at(2026, 3, 14, 21, 59, 58, 503),
                     at(2026, 3, 14, 22, 0, 0, 5), -1.5, 0.004, "   1.500", "4"},
        // The seconds wrap to 0 at 2036-02-07 06:28:16: between T1 and T4 on the local clock,
        // or between the local clock and the server's.
        ExchangeCase{"WrapBetweenT1AndT4", at(2036, 2, 7, 6, 28, 15, 999),
                     at(2036, 2, 7, 6, 28, 16, 100), at(2036, 2, 7, 6, 28, 16, 101),
                     at(2036, 2, 7, 6, 28, 16, 2), 0.1, 0.002, "  -0.100", "2"},
        ExchangeCase{"WrapBetweenTheClocks", at(2036, 2, 7, 6, 28, 15, 900),
                     at(2036, 2, 7, 6, 28, 16, 400), at(2036, 2, 7, 6, 28, 16, 401),
                     at(2036, 2, 7, 6, 28, 15, 903), 0.499, 0.002, "  -0.499", "2"},
        ExchangeCase{"LocalClockResetTo1970", at(1970, 1, 1), at(2026, 12, 22, 12),
                     at(2026, 12, 22, 12, 0, 0, 1), at(1970, 1, 1, 0, 0, 0, 3), 1797940799.999,
                     0.002, "-1797940799.999", "2"},
        // 70 years: more than half an era, so only the placement of T3 tells the direction.
        ExchangeCase{"LocalClockIn1970ServerAfterTheWrap", at(1970, 1, 1), at(2040, 1, 1),
                     at(2040, 1, 1, 0, 0, 0, 1), at(1970, 1, 1, 0, 0, 0, 3), 2208988799.999, 0.002,
                     "-2208988799.999", "2"},
        ExchangeCase{"LocalClockAfterTheWrapServerBefore", at(2040, 1, 1), at(2026, 12, 22, 12),
                     at(2026, 12, 22, 12, 0, 0, 1), at(2040, 1, 1, 0, 0, 0, 3), -411048000.001,
                     0.002, "411048000.001", "2"}),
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

// The random value the awaited request carried, and a server reply to it that passes every
// check; each case spoils one field, or what the client remembers.
constexpr NtpStamp kOrigin{0x5EED5EEDu, 0x0DDBA11u};
constexpr NtpStamp kOtherOrigin{0x5EED5EEDu, 0x0DDBA12u};

std::array<std::uint8_t, 48> goodReply() {
    std::array<std::uint8_t, 48> r{};
    r[0] = 0x24; // leap 0, version 4, mode 4
    r[1] = 2;    // stratum
    kOrigin.write(&r[24]);
    r[32] = 0xEE;
    r[40] = 0xEE;
    r[47] = 1;
    return r;
}

void setOrigin(std::array<std::uint8_t, 48>& r, const NtpStamp& origin) {
    origin.write(&r[24]);
}

struct CheckCase {
    const char* name;
    void (*spoil)(std::array<std::uint8_t, 48>&);
    std::size_t size;
    ReplyFault fault;
    const char* text;
    RequestOrigins origins = {kOrigin, {}, {}};
};
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplyCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ReplyCheckTest, RefusesWithTheReason) {
    auto reply = goodReply();
    GetParam().spoil(reply);
    const ReplyCheck check = checkReply(reply.data(), GetParam().size, GetParam().origins);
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
        CheckCase{"1Duplicate", [](auto&) {}, 48, ReplyFault::Duplicate,
                  "reply refused: duplicate.", RequestOrigins{{}, {}, kOrigin}},
        CheckCase{"1DuplicateWhileTheNextIsAwaited", [](auto&) {}, 48, ReplyFault::Duplicate,
                  "reply refused: duplicate.", RequestOrigins{kOtherOrigin, {}, kOrigin}},
        CheckCase{"2aLateReply", [](auto&) {}, 48, ReplyFault::LateReply,
                  "reply refused: late reply to an earlier request.",
                  RequestOrigins{kOtherOrigin, kOrigin, {}}},
        CheckCase{"2bForged", [](auto& r) { setOrigin(r, kOtherOrigin); }, 48,
                  ReplyFault::NotOurRequest, "reply refused: not an answer to our request."},
        // What a server answering a request without a transmit stamp sends.
        CheckCase{"2bZeroOrigin", [](auto& r) { setOrigin(r, {}); }, 48, ReplyFault::NotOurRequest,
                  "reply refused: not an answer to our request."},
        CheckCase{"2bNothingAwaited", [](auto&) {}, 48, ReplyFault::NotOurRequest,
                  "reply refused: not an answer to our request.", RequestOrigins{}},
        // Only the server that got the request can send it away.
        CheckCase{"2bForgedKissOfDeath",
                  [](auto& r) {
                      r[1] = 0;
                      r[12] = 'D', r[13] = 'E', r[14] = 'N', r[15] = 'Y';
                      setOrigin(r, kOtherOrigin);
                  },
                  48, ReplyFault::NotOurRequest, "reply refused: not an answer to our request."},
        CheckCase{"6aKissOfDeath",
                  [](auto& r) {
                      r[0] = 0xE4; // leap 3 as well, as ntpsec sends it
                      r[1] = 0;
                      r[12] = 'R', r[13] = 'A', r[14] = 'T', r[15] = 'E';
                      std::fill(r.begin() + 32, r.end(), 0);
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
        CheckCase{"3aZeroTransmitTime", [](auto& r) { std::fill(r.begin() + 40, r.end(), 0); }, 48,
                  ReplyFault::NoTransmitTime, "reply refused: no transmit time."},
        CheckCase{"3bZeroReceiveTime",
                  [](auto& r) { std::fill(r.begin() + 32, r.begin() + 40, 0); }, 48,
                  ReplyFault::NoReceiveTime, "reply refused: no receive time."}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ReplyCheck, AcceptsALongerDatagramAndRefusesNone) {
    std::array<std::uint8_t, 68> longer{};
    const auto good = goodReply();
    std::copy(good.begin(), good.end(), longer.begin());
    const RequestOrigins origins{kOrigin, {}, {}};
    EXPECT_TRUE(checkReply(longer.data(), longer.size(), origins).ok());
    EXPECT_EQ(checkReply(nullptr, 48, origins).fault, ReplyFault::TooShort);
}

} // namespace
} // namespace kelvane
