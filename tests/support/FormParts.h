#pragma once

#include "FakeMessageBox.h"
#include "FakeTickCount.h"
#include "GeneralSettings.h"
#include "MainWindow.h"

namespace kelvane::testing {

// What a main window needs besides the scheduler, as fakes, for tests that show one.
struct FormParts {
    MainWindow::Parts with(Scheduler& scheduler) { return {scheduler, general, messages, ticks}; }

    GeneralSettings general;
    FakeMessageBox messages;
    FakeTickCount ticks;
};

} // namespace kelvane::testing
