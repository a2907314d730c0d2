#pragma once

#include <string>

namespace kelvane {

// UTF-8 to UTF-16 for the wide Win32 and COM calls; invalid sequences become U+FFFD.
std::wstring toWide(const std::string& text);

} // namespace kelvane
