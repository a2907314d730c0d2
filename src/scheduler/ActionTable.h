#pragma once

#include <array>
#include <cstdint>

namespace kelvane {

// The four power actions of "Choose Action", in the order the program tests them.
enum class PowerAction { ShutDown, Reboot, LogOff, StandBy };

// Everything the program knows of one power action: how it is shown, stored and spoken, and
// what performs it. The rest of the program reaches these through the action, never by
// comparing its texts.
struct ActionRow {
    PowerAction action;
    const char* radioName;        // object name of its radio button
    const char* radioCaption;     // the radio button's caption
    const char* word;             // the action word: "shutdown", "reboot", "logoff", "standby"
    const char* clickedCaption;   // the action label after a click on the radio
    const char* startupCaption;   // the action label as set at start-up
    const char* timeGroupCaption; // the time group's caption after a click on the radio
    int storedAs;                 // CheckBoxes/Action in the settings file
    bool suspends;                // performed by the stand-by entry rather than an exit request
    std::uint32_t exitFlags;      // the exit request at the end of a countdown (ewx flags)
    const char* warningSentence;  // the spoken warning, followed by the lead time and "seconds"
};

// The rows in the order ShutDown, Reboot, LogOff, StandBy.
const std::array<ActionRow, 4>& actionRows();
const ActionRow& actionRow(PowerAction action);

} // namespace kelvane
