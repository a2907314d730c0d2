#pragma once

#include "PowerPort.h"

#include <array>
#include <optional>
#include <string>

namespace kelvane {

// Everything the program knows of one power action: how it is shown, stored and spoken. The
// rest of the program reaches these through the action, never by comparing its texts; the
// power port performs it.
struct ActionRow {
    PowerAction action;
    const char* radioName;        // object name of its radio button
    const char* radioCaption;     // the radio button's caption
    const char* word;             // the action word: "shutdown", "reboot", "logoff", "standby"
    const char* clickedCaption;   // the action label after a click on the radio
    const char* startupCaption;   // the action label as set at start-up
    const char* timeGroupCaption; // the time group's caption after a click on the radio
    int storedAs;                 // CheckBoxes/Action in the settings file (1 to 4 always; a
                                  // reader that knows only those leaves the later ones alone)
    bool suspends;                // suspends the machine rather than ending the session
    const char* warningSentence;  // the spoken warning, followed by the lead time and "seconds"
};

// The rows in the order ShutDown, Reboot, LogOff, StandBy, Hibernate, Lock.
const std::array<ActionRow, kPowerActionCount>& actionRows();
const ActionRow& actionRow(PowerAction action);

// The action of a word of the table ("hibernate"); nullopt for any other.
std::optional<PowerAction> actionOfWord(const std::string& word);

// The action words in the table's order for a one-line message, each after `prefix`:
// "shutdown, reboot, logoff, standby, hibernate or lock" ("--shutdown, ... or --lock").
std::string actionWordList(const std::string& prefix = "");

} // namespace kelvane
