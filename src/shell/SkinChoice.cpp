#include "SkinChoice.h"

#include "MessageBoxPort.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace kelvane {

const char* const kNoSkinSelectedMessage = "There is no skin installed or no skin is selected !";

namespace {

char folded(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool endsWithSkinExtension(const std::string& name) {
    static constexpr std::string_view kExtension = ".bskn";
    // A name that is the extension alone is a hidden file on Linux; it is no skin's name.
    if (name.size() <= kExtension.size())
        return false;
    return std::equal(kExtension.begin(), kExtension.end(), name.end() - kExtension.size(),
                      [](char wanted, char c) { return wanted == folded(c); });
}

bool lessIgnoringCase(const std::string& a, const std::string& b) {
    const bool less =
        std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                     [](char x, char y) { return folded(x) < folded(y); });
    if (less)
        return true;
    const bool greater =
        std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                     [](char x, char y) { return folded(x) < folded(y); });
    // Names that differ only in case keep one order.
    return !greater && a < b;
}

} // namespace

std::vector<std::string> skinFileNames(std::vector<std::string> files) {
    files.erase(
        std::remove_if(files.begin(), files.end(),
                       [](const std::string& name) { return !endsWithSkinExtension(name); }),
        files.end());
    std::sort(files.begin(), files.end(), lessIgnoringCase);
    return files;
}

std::string skinFullName(const std::string& folder, const std::string& name, char separator) {
    std::string full = folder;
    if (full.empty() || (full.back() != '/' && full.back() != separator))
        full += separator;
    return full + name;
}

std::vector<std::string> skinHintLines() {
    return {"K.L.V Skin Changer PRO",  "",   "For more skins, please visit",
            "www.example.org/kelvane", "or", "mail to",
            "skins@example.org",       ""};
}

std::vector<std::string> skinInstallLines() {
    return {"How To Install Skin:",
            "Just put the downloaded file",
            "into KLV directory",
            "and select the file directly",
            "from K.L.V Skin Changer",
            "",
            ""};
}

bool selectSkin(const SkinSelection& selection, const std::string& selectedFile) {
    if (selectedFile.empty()) {
        selection.messages.skinnedMessage(kNoSkinSelectedMessage, MessageType::Error);
        return false;
    }
    const SkinLoadOutcome loaded = selection.load(selectedFile);
    switch (loaded.status) {
    case SkinFileStatus::Ok:
        break;
    case SkinFileStatus::NotASkin:
        selection.messages.skinnedMessage(loaded.message, MessageType::Error);
        return false;
    case SkinFileStatus::CannotOpen:
    case SkinFileStatus::ShorterThanLength:
        selection.messages.plainMessage(loaded.message, MessageType::Error);
        return false;
    }
    try {
        selection.store(selectedFile);
    } catch (const std::exception& error) {
        selection.messages.plainMessage(error.what(), MessageType::Error);
    }
    return true;
}

} // namespace kelvane
