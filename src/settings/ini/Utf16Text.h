#pragma once

#include <string>
#include <string_view>

namespace kelvane {

// Conversions for settings files saved as UTF-16 (they start with a byte-order mark). The
// program's own side of such a file is UTF-8.

// UTF-16 code units (two bytes each, no mark) to UTF-8. A trailing odd byte is dropped;
// an unpaired surrogate becomes U+FFFD.
std::string utf16_to_utf8(std::string_view bytes, bool bigEndian);

// UTF-8 to UTF-16 code units (no mark). Each byte that does not start a valid UTF-8
// sequence (overlong forms and surrogates included) becomes U+FFFD.
std::string utf8_to_utf16(std::string_view text, bool bigEndian);

} // namespace kelvane
