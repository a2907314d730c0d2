#pragma once

#include "AutostartPort.h"

#include <string>

namespace kelvane {

// Start with login as an XDG autostart entry: a desktop entry file in
// $XDG_CONFIG_HOME/autostart (an absolute XDG_CONFIG_HOME only), else in
// $HOME/.config/autostart, named after the entry's name. The directory is created on the
// first add(); where neither variable gives a directory, or it cannot be created, the
// store cannot be opened and both calls do nothing. Files are replaced atomically.
class XdgAutostart final : public AutostartPort {
public:
    // Throws std::runtime_error when the entry cannot be written (or the path is not UTF-8,
    // which a desktop entry cannot hold).
    void add(const std::string& name, const std::string& executablePath) override;
    // A missing entry, or one that cannot be removed, is no error.
    void remove(const std::string& name) override;

    // The directory entries go to now; empty when there is none.
    static std::string directory();
    // `name` made a safe file name: letters, digits, ".", "_" and "-" stay, every other
    // byte becomes "_", a leading "." too; then ".desktop".
    static std::string fileNameFor(const std::string& name);
    // The desktop entry that starts `executablePath` under the display name `name`.
    static std::string desktopEntry(const std::string& name, const std::string& executablePath);
};

} // namespace kelvane
