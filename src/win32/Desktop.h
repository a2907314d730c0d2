#pragma once

#include "ApplicationWindow.h"
#include "Look.h"
#include "Pictures.h"

namespace kelvane::win32 {

// What every window of the program shares and what exists before the splash: the look, the
// pictures and the application window that owns the others.
struct Desktop {
    Desktop();

    Look look;
    Pictures pictures;
    ApplicationWindow application;
};

} // namespace kelvane::win32
