// The Skin Changer's list and "Select", as both front ends run them.

#include "SkinChoice.h"

#include "FakeMessageBox.h"

#include <gmock/gmock.h>
#include <stdexcept>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(SkinChoice, ListsSkinFilesInAnyCaseSortedByNameWithoutCase) {
    EXPECT_THAT(skinFileNames({"b.bskn", "notes.txt", "A.BSKN", "skin.bskn.bak", "x.bsk", "bskn",
                               ".bskn", "c.Bskn", "a.bskn"}),
                ElementsAre("A.BSKN", "a.bskn", "b.bskn", "c.Bskn"));
    EXPECT_THAT(skinFileNames({}), IsEmpty());
}

TEST(SkinChoice, AFullNameHasOneSeparatorBetweenFolderAndName) {
    EXPECT_EQ(skinFullName("C:\\Skins", "One.bskn", '\\'), "C:\\Skins\\One.bskn");
    EXPECT_EQ(skinFullName("C:\\", "One.bskn", '\\'), "C:\\One.bskn");
    EXPECT_EQ(skinFullName("C:/Skins/", "One.bskn", '\\'), "C:/Skins/One.bskn");
    EXPECT_EQ(skinFullName("/home/k", "One.bskn", '/'), "/home/k/One.bskn");
}

// "Select" over a skin engine that answers `status` and a settings file that records.
struct Select : ::testing::Test {
    bool select(const std::string& file) {
        return selectSkin(
            {[this](const std::string& path) {
                 loaded.push_back(path);
                 return SkinLoadOutcome{status, status == SkinFileStatus::Ok ? "" : "why: " + path};
             },
             [this](const std::string& path) {
                 if (refuseWrite)
                     throw std::runtime_error("Unable to write to settings.ini");
                 stored.push_back(path);
             },
             messages},
            file);
    }
    SkinFileStatus status = SkinFileStatus::Ok;
    bool refuseWrite = false;
    FakeMessageBox messages;
    std::vector<std::string> loaded, stored;
};

TEST_F(Select, NothingSelectedSaysSoAndLoadsNothing) {
    EXPECT_FALSE(select(""));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].skinned);
    EXPECT_EQ(messages.shown[0].text, "There is no skin installed or no skin is selected !");
    EXPECT_EQ(messages.shown[0].type, MessageType::Error);
    EXPECT_THAT(loaded, IsEmpty());
}

TEST_F(Select, ALoadedSkinIsStoredAndOnlyThen) {
    EXPECT_TRUE(select("C:\\K\\Midnight.bskn"));
    EXPECT_THAT(stored, ElementsAre("C:\\K\\Midnight.bskn"));
    EXPECT_THAT(messages.shown, IsEmpty());

    // No skin file: the skinned box; cannot open or cut short: the plain one. Nothing stored.
    for (const auto& [failure, skinnedBox] :
         {std::pair{SkinFileStatus::NotASkin, true}, std::pair{SkinFileStatus::CannotOpen, false},
          std::pair{SkinFileStatus::ShorterThanLength, false}}) {
        status = failure;
        messages.shown.clear();
        EXPECT_FALSE(select("C:\\K\\Bad.bskn"));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].skinned, skinnedBox);
        EXPECT_EQ(messages.shown[0].text, "why: C:\\K\\Bad.bskn");
    }
    EXPECT_EQ(stored.size(), 1u);
}

TEST_F(Select, ARefusedWriteKeepsTheSkinAndIsReported) {
    refuseWrite = true;
    EXPECT_TRUE(select("C:\\K\\Midnight.bskn"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_FALSE(messages.shown[0].skinned);
    EXPECT_EQ(messages.shown[0].text, "Unable to write to settings.ini");
}

} // namespace
} // namespace kelvane::testing
