#pragma once

#include <string>
#include <vector>

namespace kelvane {

// The entries of cbServers: an empty first entry, then 24 host names of public time
// servers in alphabetical order.
const std::vector<std::string>& timeServerEntries();

// The entries of cbInterval, seconds between scheduled requests.
const std::vector<std::string>& intervalEntries();

// The seconds of cbInterval entry `index`; 30 for -1 (no entry selected) or any other
// index outside the list.
int intervalSeconds(int index);

} // namespace kelvane
