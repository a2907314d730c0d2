#pragma once

#include <array>

namespace kelvane {

// The four warning kinds; one radio group, so exactly one is checked.
enum class AlertKind { Visual, Audio, VisualAndAudio, Voice };

// Everything the program knows of one warning kind: its radio on the Alerts page and how the
// settings file stores it.
struct AlertKindRow {
    AlertKind kind;
    const char* radioName; // object name of its radio button
    const char* caption;   // the radio button's caption
    const char* storedAs;  // Settings/Alert in the settings file
    const char* toolTip;   // the radio button's tool tip; empty: none
};

// The rows in the page's order: Visual, Audio, VisualAndAudio, Voice.
const std::array<AlertKindRow, 4>& alertKindRows();
const AlertKindRow& alertKindRow(AlertKind kind);

} // namespace kelvane
