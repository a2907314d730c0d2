#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

// The value forms of the settings file.

// The integer read of the settings file: decimal digits with an optional "+" or "-"
// (-2147483648 to 2147483647), or hexadecimal after a "$" prefix, or after a "0x"/"0X"
// prefix on a text longer than two characters (up to 8 significant digits; FFFFFFFF is
// -1). Nothing else may stand in the text, blanks included. nullopt when it does not parse.
std::optional<std::int32_t> parseIniInteger(std::string_view text);

// Decimal digits with an optional "+" or "-" in the range of int32; nothing else.
std::optional<std::int32_t> parseDecimal(std::string_view text);

// Hexadecimal digits only (at least one, up to 8 significant), as 32 bits.
std::optional<std::uint32_t> parseHex32(std::string_view digits);

// "1" for true, "0" for false.
inline const char* iniBoolText(bool value) {
    return value ? "1" : "0";
}

} // namespace kelvane
