#include "ActionTable.h"

namespace kelvane {

const std::array<ActionRow, kPowerActionCount>& actionRows() {
    static const std::array<ActionRow, kPowerActionCount> rows{{
        {PowerAction::ShutDown, "ShutDown", "ShutDown", "shutdown", "ShutDown", "ShutDown",
         "Time before ShutDown", 1, false, "Your computer will shut down in "},
        {PowerAction::Reboot, "Reboot", "Reboot", "reboot", "Reboot", "Reboot",
         "Time before Reboot", 2, false, "Your computer will ReBoot, in "},
        {PowerAction::LogOff, "LogOff", "Logoff", "logoff", "Logoff", "LogOff",
         "Time before LogOff", 3, false, "Your computer will Log Off, in "},
        {PowerAction::StandBy, "standby", "Stand By", "standby", "Stand By", "Stand By",
         "Time before Stand By", 4, true, "Your computer will Stand By, in "},
        {PowerAction::Hibernate, "hibernate", "Hibernate", "hibernate", "Hibernate", "Hibernate",
         "Time before Hibernate", 5, true, "Your computer will hibernate in "},
        {PowerAction::Lock, "lock", "Lock the screen", "lock", "Lock", "Lock", "Time before Lock",
         6, false, "Your screen will be locked in "},
    }};
    return rows;
}

std::optional<PowerAction> actionOfWord(const std::string& word) {
    for (const ActionRow& row : actionRows())
        if (word == row.word)
            return row.action;
    return std::nullopt;
}

std::string actionWordList(const std::string& prefix) {
    std::string list;
    const auto& rows = actionRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0)
            list += i + 1 == rows.size() ? " or " : ", ";
        list += prefix + rows[i].word;
    }
    return list;
}

const ActionRow& actionRow(PowerAction action) {
    return actionRows()[static_cast<std::size_t>(action)];
}

} // namespace kelvane
