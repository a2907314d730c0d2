#include "ActionWord.h"

namespace kelvane {

std::string ActionWord;

const std::array<ActionRow, 4>& actionRows() {
    static const std::array<ActionRow, 4> rows{{
        {PowerAction::ShutDown, "ShutDown", "ShutDown", "shutdown", "ShutDown", "ShutDown",
         "Time before ShutDown", 1},
        {PowerAction::Reboot, "Reboot", "Reboot", "reboot", "Reboot", "Reboot",
         "Time before Reboot", 2},
        {PowerAction::LogOff, "LogOff", "Logoff", "logoff", "Logoff", "LogOff",
         "Time before LogOff", 3},
        {PowerAction::StandBy, "standby", "Stand By", "standby", "Stand By", "Stand By",
         "Time before Stand By", 4},
    }};
    return rows;
}

const ActionRow& actionRow(PowerAction action) {
    return actionRows()[static_cast<std::size_t>(action)];
}

} // namespace kelvane
