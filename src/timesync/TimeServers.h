#pragma once

#include <string>
#include <vector>

namespace kelvane {

// The entries of the server box: an empty first entry, then 24 host names of public time
// servers in alphabetical order.
const std::vector<std::string>& timeServerEntries();

// The entries of the interval box, seconds between scheduled requests.
const std::vector<std::string>& intervalEntries();

// The seconds of the interval box's entry `index`; 30 for -1 (no entry selected) or any other
// index outside the list.
int intervalSeconds(int index);

} // namespace kelvane
