#pragma once

#include <string>

namespace kelvane {

// The system's own text for a Win32 error code (GetLastError, or a registry call's
// result), without the trailing line break; "System error N" when it has none.
std::string win32ErrorText(unsigned long code);

} // namespace kelvane
