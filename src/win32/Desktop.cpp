#include "Desktop.h"

namespace kelvane::win32 {

Desktop::Desktop()
    : application(L"", pictures.programIcon(), pictures.smallProgramIcon()) {}

} // namespace kelvane::win32
