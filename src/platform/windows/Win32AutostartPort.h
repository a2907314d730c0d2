#pragma once

#include "AutostartPort.h"

#include <string>

namespace kelvane {

// AutostartPort over the per-user Run key, HKEY_CURRENT_USER
// "Software\Microsoft\Windows\CurrentVersion\Run", opened with full access and never
// created: when it cannot be opened, add and remove do nothing.
// Names and paths are UTF-8, written through the wide calls.
// add writes a REG_SZ value whose data is the executable's path in double quotes, so that
// a path with blanks starts this program and not the first word of it; it replaces a value
// of that name. remove deletes the value; a missing value is no error. A write or delete
// that the system refuses throws std::runtime_error with the system's message.
class Win32AutostartPort final : public AutostartPort {
public:
    // `subKey` below HKEY_CURRENT_USER; only tests pass another one.
    explicit Win32AutostartPort(
        std::string subKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run");

    void add(const std::string& name, const std::string& executablePath) override;
    void remove(const std::string& name) override;

private:
    std::string m_subKey;
};

} // namespace kelvane
