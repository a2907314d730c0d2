#include "SettingsLocation.h"

#include "FolderPort.h"

#include <algorithm>

namespace kelvane {

namespace {

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string withSlash(const std::string& folder) {
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

} // namespace

std::string chooseSettingsFolder(FolderPort& folders, const SettingsPlaces& places) {
    const std::string beside = withSlash(places.executableFolder);
    const std::string here = withoutTrailingSlashes(places.executableFolder);
    const bool isSystemFolder =
        std::any_of(places.systemFolders.begin(), places.systemFolders.end(),
                    [&here](const std::string& folder) {
                        return !folder.empty() && withoutTrailingSlashes(folder) == here;
                    });
    if (!isSystemFolder &&
        (folders.exists(beside + "settings.ini") || folders.canCreateFileIn(here)))
        return beside;
    if (places.userFolder.empty())
        return beside;
    const std::string own = withSlash(places.userFolder) + "kelvane/";
    folders.makeFolder(withoutTrailingSlashes(own));
    return own;
}

std::string userConfigFolder(const std::string& xdgConfigHome, const std::string& home) {
    if (!xdgConfigHome.empty() && xdgConfigHome.front() == '/')
        return withoutTrailingSlashes(xdgConfigHome);
    if (!home.empty() && home.front() == '/')
        return withoutTrailingSlashes(home) + "/.config";
    return {};
}

} // namespace kelvane
