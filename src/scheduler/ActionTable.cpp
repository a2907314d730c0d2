#include "ActionTable.h"

namespace kelvane {

const std::array<ActionRow, 4>& actionRows() {
    static const std::array<ActionRow, 4> rows{{
        {PowerAction::ShutDown, "ShutDown", "ShutDown", "shutdown", "ShutDown", "ShutDown",
         "Time before ShutDown", 1, false, "Your computer will shut down in "},
        {PowerAction::Reboot, "Reboot", "Reboot", "reboot", "Reboot", "Reboot",
         "Time before Reboot", 2, false, "Your computer will ReBoot, in "},
        {PowerAction::LogOff, "LogOff", "Logoff", "logoff", "Logoff", "LogOff",
         "Time before LogOff", 3, false, "Your computer will Log Off, in "},
        {PowerAction::StandBy, "standby", "Stand By", "standby", "Stand By", "Stand By",
         "Time before Stand By", 4, true, "Your computer will Stand By, in "},
    }};
    return rows;
}

const ActionRow& actionRow(PowerAction action) {
    return actionRows()[static_cast<std::size_t>(action)];
}

} // namespace kelvane
