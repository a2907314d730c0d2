#pragma once

#include <string>
#include <vector>

namespace kelvane {

class FolderPort;

// What the choice of the settings folder starts from.
struct SettingsPlaces {
    std::string executableFolder; // where the running executable is
    std::string userFolder;       // the user's configuration folder (see userConfigFolder)
    // Folders that belong to the system's package manager (/usr/bin and the like): an
    // executable there is an installed program, never a portable copy, even when run by
    // root, who could write there.
    std::vector<std::string> systemFolders;
};

// The folder that holds settings.ini, ending in "/".
//
// - Beside the executable (a portable copy, the build tree) when settings.ini is already
//   there or the folder takes new files, and the folder is not a system folder.
// - Otherwise `userFolder` + "/kelvane/", made now when it is missing, so that the first
//   save can create the file. When it cannot be made the folder is still the answer: the
//   saves then report their usual failures for it.
// - Beside the executable when there is no user folder either.
std::string chooseSettingsFolder(FolderPort& folders, const SettingsPlaces& places);

// The XDG configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else
// $HOME/.config; empty when neither is usable. The arguments are the variables' values
// (empty when unset).
std::string userConfigFolder(const std::string& xdgConfigHome, const std::string& home);

} // namespace kelvane
