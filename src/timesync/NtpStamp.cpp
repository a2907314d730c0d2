#include "NtpStamp.h"

#include "DateTimeValue.h"

#include <cmath>

namespace kelvane {

namespace {

constexpr double kTwoTo32 = 4294967296.0;

std::uint32_t readBigEndian32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

void writeBigEndian32(std::uint32_t value, std::uint8_t* p) {
    p[0] = static_cast<std::uint8_t>(value >> 24);
    p[1] = static_cast<std::uint8_t>(value >> 16);
    p[2] = static_cast<std::uint8_t>(value >> 8);
    p[3] = static_cast<std::uint8_t>(value);
}

} // namespace

NtpStamp NtpStamp::read(const std::uint8_t* bytes) {
    return {readBigEndian32(bytes), readBigEndian32(bytes + 4)};
}

void NtpStamp::write(std::uint8_t* bytes) const {
    writeBigEndian32(seconds, bytes);
    writeBigEndian32(fraction, bytes + 4);
}

std::int64_t ntpSecondsOf(const CalendarTime& utc) {
    // Whole days and seconds in integers: the same count that days-as-a-double times 86400,
    // rounded, gives, without its rounding error.
    const std::int64_t days =
        daysFromCivil(utc.year, utc.month, utc.day) - daysFromCivil(1900, 1, 1);
    return days * 86400 + std::int64_t{utc.hour} * 3600 + std::int64_t{utc.minute} * 60 +
           utc.second;
}

NtpStamp ntpNow(const CalendarTime& utc) {
    NtpStamp stamp;
    stamp.seconds = static_cast<std::uint32_t>(static_cast<std::uint64_t>(ntpSecondsOf(utc)));
    // llrint rounds halves to even in the default rounding mode.
    stamp.fraction = static_cast<std::uint32_t>(std::llrint(utc.millisecond / 1000.0 * kTwoTo32));
    return stamp;
}

double ntpToSeconds(const NtpStamp& stamp) {
    return static_cast<double>(stamp.seconds) + static_cast<double>(stamp.fraction) / kTwoTo32;
}

std::int64_t stampDifference(const NtpStamp& a, const NtpStamp& b) {
    // Unsigned arithmetic wraps by definition; the conversion to signed is two's complement.
    return static_cast<std::int64_t>(a.fixedPoint() - b.fixedPoint());
}

std::int64_t placedSeconds(const NtpStamp& stamp) {
    const bool firstEra = (stamp.seconds & 0x80000000u) != 0;
    return (firstEra ? 0 : kNtpEraSeconds) + stamp.seconds;
}

} // namespace kelvane
