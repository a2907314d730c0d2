#include "SntpExchange.h"

#include <charconv>
#include <cmath>

namespace kelvane {

namespace {

constexpr double kTwoTo32 = 4294967296.0;

// Halves a sum of two signed values without overflowing, rounding towards zero.
std::int64_t halfSum(std::int64_t a, std::int64_t b) {
    return a / 2 + b / 2 + (a % 2 + b % 2) / 2;
}

} // namespace

double SntpExchange::delay() const {
    // (t4 - t1) - (t3 - t2), all modulo 2^64.
    const std::uint64_t fixed =
        (t4.fixedPoint() - t1.fixedPoint()) - (t3.fixedPoint() - t2.fixedPoint());
    return static_cast<double>(static_cast<std::int64_t>(fixed)) / kTwoTo32;
}

std::int64_t SntpExchange::offsetWithinEra() const {
    return halfSum(stampDifference(t2, t1), stampDifference(t3, t4));
}

std::int64_t SntpExchange::erasToAdd() const {
    // Where the server's clock lies by the placement rule, seen from the local clock at t4,
    // against the offset inside one era: the difference is a whole number of eras.
    const double placedOffset = static_cast<double>(placedSeconds(t3) - t4Seconds) +
                                (static_cast<double>(t3.fraction) - t4.fraction) / kTwoTo32;
    const double withinEra = static_cast<double>(offsetWithinEra()) / kTwoTo32;
    return std::llround((placedOffset - withinEra) / static_cast<double>(kNtpEraSeconds));
}

double SntpExchange::offset() const {
    return static_cast<double>(offsetWithinEra()) / kTwoTo32 +
           static_cast<double>(erasToAdd()) * static_cast<double>(kNtpEraSeconds);
}

std::int64_t SntpExchange::offsetMicroseconds() const {
    const std::int64_t fixed = offsetWithinEra();
    // Floor division by 2^32, so the fraction is never negative.
    const std::int64_t whole =
        fixed >= 0 ? fixed / kNtpEraSeconds : -((-(fixed + 1)) / kNtpEraSeconds) - 1;
    const std::int64_t fraction = fixed - whole * kNtpEraSeconds;
    const std::int64_t micros = std::llround(static_cast<double>(fraction) * 1e6 / kTwoTo32);
    return (whole + erasToAdd() * kNtpEraSeconds) * 1000000 + micros;
}

std::string clockErrorText(double errorSeconds, const std::string& decimalSeparator) {
    // to_chars, not printf: printf would take the decimal point of the C locale, which the
    // toolkit may have set to the user's.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, errorSeconds, std::chars_format::fixed, 3);
    const std::string plain(buffer, result.ec == std::errc() ? result.ptr : buffer);
    constexpr std::size_t kWidth = 8;
    std::string text(plain.size() < kWidth ? kWidth - plain.size() : 0, ' ');
    for (char c : plain) {
        if (c == '.')
            text += decimalSeparator;
        else
            text += c;
    }
    return text;
}

std::string roundTripText(double delaySeconds) {
    // llrint rounds halves to even in the default rounding mode.
    return std::to_string(std::llrint(delaySeconds * 1000.0));
}

} // namespace kelvane
