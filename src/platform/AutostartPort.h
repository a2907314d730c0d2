#pragma once

#include <string>

namespace kelvane {

// The per-user "start with login" store (Windows: the Run key; Linux: XDG autostart).
// A store that cannot be opened makes both calls do nothing. A failure to write an
// entry into a store that opened throws std::runtime_error with the system's reason.
class AutostartPort {
public:
    virtual ~AutostartPort() = default;

    // Adds or replaces the entry `name` that starts `executablePath`.
    virtual void add(const std::string& name, const std::string& executablePath) = 0;

    // Removes the entry `name`; a missing entry is no error.
    virtual void remove(const std::string& name) = 0;
};

} // namespace kelvane
