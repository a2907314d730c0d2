#include "SntpExchange.h"

#include <charconv>
#include <cmath>

namespace kelvane {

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
