#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kelvane {

// The lower-case word of the chosen power action: "shutdown", "reboot", "logoff" or
// "standby"; empty until an action is selected. Compared exactly.
extern std::string ActionWord;

// The four action radio buttons of "Choose Action", in the order the program tests them.
enum class PowerAction { ShutDown, Reboot, LogOff, StandBy };

struct ActionRow {
    PowerAction action;
    const char* radioName;      // form name of the radio button
    const char* radioCaption;   // its caption
    const char* word;           // ActionWord
    const char* actCaption;     // `act` after a click on the radio
    const char* startupCaption; // `act` as set at start-up
    const char* timegrpCaption; // `timegrp` after a click on the radio
    int storedAs;               // CheckBoxes/Action
};

// The rows in the order ShutDown, Reboot, LogOff, standby.
const std::array<ActionRow, 4>& actionRows();
const ActionRow& actionRow(PowerAction action);

} // namespace kelvane
