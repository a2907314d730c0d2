#pragma once

#include <string>

namespace kelvane {

// UTF-8 inside the program, UTF-16 at the wide Win32 and COM calls. Invalid sequences
// become U+FFFD either way.
std::wstring toWide(const std::string& text);
std::string toUtf8(const std::wstring& text);
std::string toUtf8(const wchar_t* text);

} // namespace kelvane
