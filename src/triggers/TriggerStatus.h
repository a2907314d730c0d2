#pragma once

#include "Trigger.h"

#include <string>

namespace kelvane {

// The status line of a waiting trigger, for the window and --status: "at 23:30", "waiting for
// firefox to end", "waiting for process 4242 to end". For WhenAway and WhenQuiet, the line of
// a watch not yet fed ("idle 0 of 30 min", "quiet 0 of 5 min: measuring"); once fed, the
// watch's own status() is the line. Empty for AfterTime, whose countdown shows its time.
std::string triggerStatus(const Trigger& trigger);

} // namespace kelvane
