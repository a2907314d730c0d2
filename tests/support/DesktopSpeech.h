#pragma once

#include <QString>
#include <optional>

namespace kelvane::testing {

// Why the headless desktop's sound server or speech daemon cannot be used, or nothing when
// both can (scripts/headless-desktop sets SPEECHD_ADDRESS and KELVANE_DESKTOP).
std::optional<QString> speechUnavailableReason();

// The path of scripts/headless-desktop.
QString headlessDesktopScript();

// Runs `scripts/headless-desktop COMMAND $KELVANE_DESKTOP` ("stop-speech", "start-speech");
// true when it succeeded.
bool headlessDesktop(const char* command);

// Lets the event loop run for `seconds`, as the program does while sound and speech play.
void runEventLoopFor(double seconds);

} // namespace kelvane::testing
