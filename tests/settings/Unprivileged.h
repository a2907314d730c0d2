#pragma once

#include <functional>
#include <string>

namespace kelvane::testing {

// Runs `body` in a child process on which permission bits bind: as root the child first
// becomes "nobody" (uid and gid 65534, no supplementary groups). Returns what `body`
// returned; a child that failed or threw gives "child failed: ..." instead. `body` must
// not use GoogleTest assertions: it runs in another process.
std::string runUnprivileged(const std::function<std::string()>& body);

// The uid the child runs as.
unsigned unprivilegedUid();

} // namespace kelvane::testing
