// The page tree as both front ends build it, and which pages the user sees come to the front.

#include "Pages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(PageTree, HoldsTheTenPagesInTheirControlsAndTabOrder) {
    EXPECT_THAT(
        pagesOf(PageControlId::Window),
        ElementsAre(Page::Main, Page::ShutDownSettings, Page::Alerts, Page::Settings, Page::About));
    EXPECT_THAT(pagesOf(PageControlId::ShutDown),
                ElementsAre(Page::ShutSettings, Page::SkinChanger));
    EXPECT_THAT(pagesOf(PageControlId::Settings),
                ElementsAre(Page::General, Page::Fonts, Page::SystemTime));
    EXPECT_STREQ(pageRow(Page::SystemTime).name, "systime");
    EXPECT_STREQ(pageRow(Page::SystemTime).caption, "System time syncronizer");
    EXPECT_STREQ(pageControlRow(PageControlId::Settings).name, "settingsTAB");
    EXPECT_EQ(pageControlRow(PageControlId::Settings).holder, Page::Settings);
}

TEST(PageFronts, APageIsEnteredOnlyWhenInFrontAllTheWayOut) {
    PageFronts fronts;
    EXPECT_TRUE(fronts.isInFront(Page::Main));
    // "System time syncronizer" chosen while "Settings" lies behind "Main Timer": not seen.
    EXPECT_THAT(fronts.pageShown(Page::SystemTime), IsEmpty());
    EXPECT_FALSE(fronts.isInFront(Page::SystemTime));
    // "Settings" comes to the front, and the page in front inside it with it.
    EXPECT_THAT(fronts.pageShown(Page::Settings), ElementsAre(Page::Settings, Page::SystemTime));
    EXPECT_THAT(fronts.pageShown(Page::Fonts), ElementsAre(Page::Fonts));
    EXPECT_THAT(fronts.pageShown(Page::ShutDownSettings),
                ElementsAre(Page::ShutDownSettings, Page::ShutSettings));
    EXPECT_EQ(fronts.inFront(PageControlId::Settings), Page::Fonts);
}

TEST(PageFronts, TheWayOutRunsFromThePageToTheWindowsOwnControl) {
    EXPECT_THAT(PageFronts::wayOut(Page::SkinChanger),
                ElementsAre(Page::SkinChanger, Page::ShutDownSettings));
    EXPECT_THAT(PageFronts::wayOut(Page::About), ElementsAre(Page::About));
}

} // namespace
} // namespace kelvane::testing
