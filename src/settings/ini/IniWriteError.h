#pragma once

#include <stdexcept>
#include <string>

namespace kelvane {

// A write to the settings file that the file system refused. what() is
// "Unable to write to <path>"; reason() is the system's own word for it.
class IniWriteError final : public std::runtime_error {
public:
    IniWriteError(const std::string& path, std::string reason)
        : std::runtime_error("Unable to write to " + path)
        , m_reason(std::move(reason)) {}

    const std::string& reason() const { return m_reason; }

private:
    std::string m_reason;
};

} // namespace kelvane
