#pragma once

#include "SkinContainer.h"

#include <functional>
#include <string>
#include <vector>

namespace kelvane {

class MessageBoxPort;

// "There is no skin installed or no skin is selected !"
extern const char* const kNoSkinSelectedMessage;

// The Skin Changer's file list: of the names of the regular, visible files of one folder,
// those ending in ".bskn" in any letter case, sorted by name without regard to (ASCII) case.
std::vector<std::string> skinFileNames(std::vector<std::string> files);
// A listed file's full name: the folder, `separator` where the folder does not already end in
// "/" or `separator`, and the name.
std::string skinFullName(const std::string& folder, const std::string& name, char separator);

// The lines of the Skin Changer's two text faders: where to find skins, how to install them.
std::vector<std::string> skinHintLines();
std::vector<std::string> skinInstallLines();

// "Select" on the Skin Changer, the same on both front ends. Nothing selected shows
// kNoSkinSelectedMessage. Otherwise the skin engine loads the file: one that is no skin file
// shows its message in the skinned box and stores nothing (stored, it would only fail again at
// every start); one that cannot be opened or is cut short is reported as any unexpected
// failure is (the plain box) and stores nothing. A loaded skin is stored as the saved one; a
// settings file that refuses the write keeps the new skin for this run and reports the write.
struct SkinLoadOutcome {
    SkinFileStatus status = SkinFileStatus::NotASkin;
    std::string message; // names the file and the reason; empty on Ok
};
struct SkinSelection {
    std::function<SkinLoadOutcome(const std::string& file)> load;
    std::function<void(const std::string& file)> store; // throws on a refused write
    MessageBoxPort& messages;
};
// `selectedFile` is the selected row's full name, empty with nothing selected. True when the
// skin is current now.
bool selectSkin(const SkinSelection& selection, const std::string& selectedFile);

} // namespace kelvane
