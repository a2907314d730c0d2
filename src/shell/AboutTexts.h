#pragma once

#include <string>
#include <vector>

namespace kelvane {

// The texts of the About page, lines joined by "\n": the feature list and version history,
// the acknowledgements, and the lines the page's text fader cycles through.
std::string aboutHistoryText();
std::string aboutThanksText();
std::vector<std::string> aboutFaderLines();

} // namespace kelvane
