#include "SettingsLocation.h"

#include "FakeFolderPort.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;

struct LocationCase {
    const char* name;
    std::string executableFolder;
    std::set<std::string> existing;
    std::set<std::string> writable;
    std::string userFolder;
    std::string expected;
    std::vector<std::string> made;
};

class SettingsLocation : public ::testing::TestWithParam<LocationCase> {};

TEST_P(SettingsLocation, ChoosesTheFolderOfSettingsIni) {
    FakeFolderPort folders;
    folders.paths = GetParam().existing;
    folders.writable = GetParam().writable;
    SettingsPlaces places{
        GetParam().executableFolder, GetParam().userFolder, {"/usr/local/bin", "/usr/bin/"}};
    EXPECT_EQ(chooseSettingsFolder(folders, places), GetParam().expected);
    EXPECT_EQ(folders.made, GetParam().made);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SettingsLocation,
    ::testing::Values(
        LocationCase{"PortableFolderThatTakesFiles",
                     "/home/u/apps/kelvane",
                     {},
                     {"/home/u/apps/kelvane"},
                     "/home/u/.config",
                     "/home/u/apps/kelvane/",
                     {}},
        LocationCase{"PortableFileThatExistsInAReadOnlyFolder",
                     "/media/stick/kelvane/",
                     {"/media/stick/kelvane/settings.ini"},
                     {},
                     "/home/u/.config",
                     "/media/stick/kelvane/",
                     {}},
        LocationCase{"ReadOnlyFolderGoesToTheUserFolder",
                     "/opt/kelvane/bin",
                     {},
                     {},
                     "/home/u/.config",
                     "/home/u/.config/kelvane/",
                     {"/home/u/.config/kelvane"}},
        LocationCase{"UserFolderThatExistsIsMadeAgainHarmlessly",
                     "/opt/kelvane/bin",
                     {"/home/u/.config/kelvane"},
                     {},
                     "/home/u/.config/",
                     "/home/u/.config/kelvane/",
                     {"/home/u/.config/kelvane"}},
        // Root may write to /usr/bin, but an installed program keeps out of it.
        LocationCase{"SystemFolderEvenWhenWritable",
                     "/usr/bin",
                     {"/usr/bin/settings.ini"},
                     {"/usr/bin"},
                     "/root/.config",
                     "/root/.config/kelvane/",
                     {"/root/.config/kelvane"}},
        LocationCase{"SystemFolderWithASlash",
                     "/usr/local/bin/",
                     {},
                     {"/usr/local/bin"},
                     "/root/.config",
                     "/root/.config/kelvane/",
                     {"/root/.config/kelvane"}},
        LocationCase{"OnlyTheSystemFolderItself",
                     "/usr/bin/tools",
                     {},
                     {"/usr/bin/tools"},
                     "/root/.config",
                     "/usr/bin/tools/",
                     {}},
        LocationCase{
            "NoUserFolderStaysBeside", "/opt/kelvane/bin", {}, {}, "", "/opt/kelvane/bin/", {}}),
    [](const ::testing::TestParamInfo<LocationCase>& param) {
        return std::string(param.param.name);
    });

TEST(SettingsLocationRefused, AUserFolderThatCannotBeMadeIsStillTheAnswer) {
    FakeFolderPort folders;
    folders.refuseMaking = true;
    EXPECT_EQ(chooseSettingsFolder(folders, {"/opt/k", "/home/u/.config", {}}),
              "/home/u/.config/kelvane/");
    EXPECT_THAT(folders.made, ElementsAre("/home/u/.config/kelvane"));
}

struct ConfigHomeCase {
    const char* name;
    std::string xdgConfigHome;
    std::string home;
    std::string expected;
};

class UserConfigFolder : public ::testing::TestWithParam<ConfigHomeCase> {};

TEST_P(UserConfigFolder, FollowsTheXdgRule) {
    EXPECT_EQ(userConfigFolder(GetParam().xdgConfigHome, GetParam().home), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Variables, UserConfigFolder,
    ::testing::Values(ConfigHomeCase{"XdgConfigHome", "/home/u/cfg/", "/home/u", "/home/u/cfg"},
                      ConfigHomeCase{"HomeWhenUnset", "", "/home/u", "/home/u/.config"},
                      ConfigHomeCase{"RelativeXdgIsIgnored", "cfg", "/home/u/", "/home/u/.config"},
                      ConfigHomeCase{"RelativeHomeIsIgnored", "", "home/u", ""},
                      ConfigHomeCase{"Neither", "", "", ""}),
    [](const ::testing::TestParamInfo<ConfigHomeCase>& param) {
        return std::string(param.param.name);
    });

} // namespace
} // namespace kelvane::testing
