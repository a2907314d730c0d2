#include "ShellWindowState.h"

#include "ShellView.h"

#include <functional>
#include <gmock/gmock.h>
#include <ostream>
#include <string>
#include <vector>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Records every call in order; the flag and the tray's presence are set by the test.
class RecordingView final : public ShellView {
public:
    bool minimizeToTray() const override { return flag; }
    void setMinimizeToTray(bool set) override {
        flag = set;
        calls.push_back(set ? "setMinimizeToTray(1)" : "setMinimizeToTray(0)");
    }
    bool trayAvailable() const override { return tray; }
    void setTrayIconVisible(bool visible) override {
        calls.push_back(visible ? "setTrayIconVisible(1)" : "setTrayIconVisible(0)");
    }
    void fadeOutAndHide() override { calls.push_back("fadeOutAndHide"); }
    void minimizeToTaskbar() override { calls.push_back("minimizeToTaskbar"); }
    void showMainWindow() override { calls.push_back("showMainWindow"); }
    void restoreTaskbarWindow() override { calls.push_back("restoreTaskbarWindow"); }
    void showMainWindowNormal() override { calls.push_back("showMainWindowNormal"); }
    void restoreApplication() override { calls.push_back("restoreApplication"); }
    void restoredFromTray() override { calls.push_back("restoredFromTray"); }

    bool flag = false;
    bool tray = true;
    std::vector<std::string> calls;
};

const std::vector<std::string> kDoubleClickOrder = {"setMinimizeToTray(0)",  "restoreTaskbarWindow",
                                                    "showMainWindowNormal",  "restoreApplication",
                                                    "setTrayIconVisible(0)", "restoredFromTray"};
const std::vector<std::string> kToTray = {"setTrayIconVisible(1)", "fadeOutAndHide"};
const std::vector<std::string> kToTaskbar = {"minimizeToTaskbar"};
const std::vector<std::string> kNothing = {};

// A logic object brought into `from` through the ordinary commands, its view cleared.
struct Rig {
    explicit Rig(WindowState from) {
        logic.windowLoaded();
        logic.windowCreated();
        if (from == WindowState::HiddenInTray) {
            logic.sendToTray();
        } else if (from == WindowState::Minimised) {
            view.flag = false;
            logic.minimizeButton();
        }
        view.calls.clear();
    }
    RecordingView view;
    ShellWindowState logic{view};
};

struct Transition {
    const char* name;
    WindowState from;
    bool minimizeToTray;
    bool trayAvailable;
    std::function<void(ShellWindowState&)> event;
    WindowState to;
    std::vector<std::string> calls;
};

// Test names (also in CTest) show the case by its name.
void PrintTo(const Transition& c, std::ostream* os) {
    *os << c.name;
}

class WindowStateTransitions : public ::testing::TestWithParam<Transition> {};

TEST_P(WindowStateTransitions, ReachTheStateWithTheViewCallsInOrder) {
    const Transition& t = GetParam();
    Rig rig(t.from);
    ASSERT_EQ(rig.logic.state(), t.from);
    rig.view.flag = t.minimizeToTray;
    rig.view.tray = t.trayAvailable;
    t.event(rig.logic);
    EXPECT_STREQ(windowStateName(rig.logic.state()), windowStateName(t.to));
    EXPECT_THAT(rig.view.calls, ElementsAreArray(t.calls));
}

const auto sendToTray = [](ShellWindowState& s) { s.sendToTray(); };
const auto minimize = [](ShellWindowState& s) { s.minimizeButton(); };
const auto minimizedElsewhere = [](ShellWindowState& s) { s.minimizedExternally(); };
const auto restore = [](ShellWindowState& s) { s.restore(); };
const auto skinChanger = [](ShellWindowState& s) { s.skinChangerItem(); };
const auto doubleClick = [](ShellWindowState& s) { s.trayDoubleClick(); };
const auto taskbar = [](ShellWindowState& s) { s.restoredByTaskbar(); };
const auto trayLost = [](ShellWindowState& s) { s.trayLost(); };
const auto shown = [](ShellWindowState& s) { s.windowShown(); };
const auto activated = [](ShellWindowState& s) { s.windowActivated(); };

constexpr auto Shown = WindowState::Shown;
constexpr auto Hidden = WindowState::HiddenInTray;
constexpr auto Minimised = WindowState::Minimised;

INSTANTIATE_TEST_SUITE_P(
    Table, WindowStateTransitions,
    ::testing::Values(
        Transition{"Shown_SendToTray_Fades", Shown, false, true, sendToTray, Hidden, kToTray},
        Transition{"Shown_MinimizeWithFlag_Fades", Shown, true, true, minimize, Hidden, kToTray},
        Transition{"Shown_MinimizeWithoutFlag_Taskbar", Shown, false, true, minimize, Minimised,
                   kToTaskbar},
        Transition{"Shown_MinimizedElsewhereWithFlag_Fades", Shown, true, true, minimizedElsewhere,
                   Hidden, kToTray},
        Transition{"Shown_MinimizedElsewhereWithoutFlag", Shown, false, true, minimizedElsewhere,
                   Minimised, kNothing},
        Transition{
            "Shown_Restore_BringsToFront", Shown, false, true, restore, Shown, {"showMainWindow"}},
        Transition{"Shown_DoubleClick_RunsTheRestoreOrder", Shown, true, true, doubleClick, Shown,
                   kDoubleClickOrder},
        Transition{"Shown_SkinChanger", Shown, false, true, skinChanger, Shown, kNothing},
        Transition{"Hidden_Restore", Hidden, false, true, restore, Shown, {"showMainWindow"}},
        Transition{"Hidden_SkinChanger_StaysHidden", Hidden, false, true, skinChanger, Hidden,
                   kNothing},
        Transition{"Hidden_DoubleClick", Hidden, true, true, doubleClick, Shown, kDoubleClickOrder},
        Transition{"Hidden_SendToTrayAgain", Hidden, false, true, sendToTray, Hidden, kNothing},
        Transition{"Hidden_ShownElsewhere", Hidden, false, true, shown, Shown, kNothing},
        Transition{"Minimised_DoubleClick", Minimised, false, true, doubleClick, Shown,
                   kDoubleClickOrder},
        Transition{"Minimised_Taskbar", Minimised, false, true, taskbar, Shown, kNothing},
        Transition{"Minimised_Restore", Minimised, false, true, restore, Shown, {"showMainWindow"}},
        Transition{"Minimised_SendToTray", Minimised, false, true, sendToTray, Hidden, kToTray},
        Transition{"Minimised_SkinChanger", Minimised, false, true, skinChanger, Minimised,
                   kNothing},
        // A compositor that ignored the minimise left the window in sight (sway); one that
        // restored it tells only by activating it (Wayland).
        Transition{"Minimised_MinimizeAgain_Taskbar", Minimised, false, true, minimize, Minimised,
                   kToTaskbar},
        Transition{"Minimised_MinimizeAgainWithFlag_Fades", Minimised, true, true, minimize, Hidden,
                   kToTray},
        Transition{"Minimised_Activated_IsShown", Minimised, false, true, activated, Shown,
                   kNothing},
        Transition{"Hidden_Activated_StaysHidden", Hidden, false, true, activated, Hidden,
                   kNothing},
        // No notification area: nothing is ever hidden into it.
        Transition{"NoTray_Shown_SendToTray_Taskbar", Shown, false, false, sendToTray, Minimised,
                   kToTaskbar},
        Transition{"NoTray_Shown_MinimizeWithFlag_Taskbar", Shown, true, false, minimize, Minimised,
                   kToTaskbar},
        Transition{"NoTray_Shown_MinimizedElsewhereWithFlag", Shown, true, false,
                   minimizedElsewhere, Minimised, kNothing},
        Transition{"NoTray_Minimised_SendToTray", Minimised, false, false, sendToTray, Minimised,
                   kNothing},
        Transition{"Hidden_TrayLost_Taskbar", Hidden, false, false, trayLost, Minimised,
                   kToTaskbar},
        Transition{"Shown_TrayLost", Shown, false, false, trayLost, Shown, kNothing}),
    [](const ::testing::TestParamInfo<Transition>& c) { return c.param.name; });

struct CloseCase {
    const char* name;
    WindowState from;
    bool grows;
};

// Test names (also in CTest) show the case by its name.
void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class ClosePath : public ::testing::TestWithParam<CloseCase> {};

TEST_P(ClosePath, GrowsFromTheCentreOnlyWhenHidden) {
    Rig rig(GetParam().from);
    EXPECT_EQ(rig.logic.close(), GetParam().grows);
    EXPECT_EQ(rig.logic.state(), WindowState::Closed);
    // Once closing, no command reaches the window any more.
    rig.logic.restore();
    rig.logic.trayDoubleClick();
    rig.logic.sendToTray();
    rig.logic.minimizeButton();
    EXPECT_THAT(rig.view.calls, IsEmpty());
    EXPECT_EQ(rig.logic.state(), WindowState::Closed);
}

INSTANTIATE_TEST_SUITE_P(Table, ClosePath,
                         ::testing::Values(CloseCase{"Shown", Shown, false},
                                           CloseCase{"HiddenInTray", Hidden, true},
                                           CloseCase{"Minimised", Minimised, false}),
                         [](const ::testing::TestParamInfo<CloseCase>& c) { return c.param.name; });

TEST(MinimizeToTrayFlag, IsSetAndClearedAtTheMomentsOfItsTable) {
    RecordingView view;
    ShellWindowState logic(view);
    view.flag = true;
    logic.windowLoaded();
    EXPECT_FALSE(view.flag) << "the frame takes the tray icon: clear";
    logic.settingsLoaded(true);
    EXPECT_TRUE(view.flag) << "each settings load: the stored choice";
    logic.formResize(false);
    EXPECT_FALSE(view.flag) << "each resize notification: the check box";
    logic.formResize(true);
    EXPECT_TRUE(view.flag);
    logic.trayDoubleClick();
    EXPECT_FALSE(view.flag) << "each double-click restore: clear";
    logic.settingsLoaded(false);
    EXPECT_FALSE(view.flag);
}

TEST(MinimizeToTrayFlag, StaysClearAfterADoubleClickRestoreUntilTheNextResize) {
    RecordingView view;
    ShellWindowState logic(view);
    logic.windowLoaded();
    logic.windowCreated();
    logic.settingsLoaded(true); // "Send to tray when minimized" stored as on

    logic.minimizeButton();
    EXPECT_EQ(logic.state(), WindowState::HiddenInTray);
    logic.trayDoubleClick();
    EXPECT_EQ(logic.state(), WindowState::Shown);

    logic.minimizeButton(); // no resize in between: the flag is still clear
    EXPECT_EQ(logic.state(), WindowState::Minimised);

    logic.restoredByTaskbar();
    logic.formResize(true); // the next resize notification follows the check box again
    view.calls.clear();
    logic.minimizeButton();
    EXPECT_EQ(logic.state(), WindowState::HiddenInTray);
    EXPECT_THAT(view.calls, ElementsAre("setTrayIconVisible(1)", "fadeOutAndHide"));
}

TEST(WindowCreation, ShowsTheTrayIconAndCountsAsShown) {
    RecordingView view;
    ShellWindowState logic(view);
    logic.windowLoaded();
    logic.windowCreated();
    EXPECT_EQ(logic.state(), WindowState::Shown);
    EXPECT_THAT(view.calls, ElementsAre("setMinimizeToTray(0)", "setTrayIconVisible(1)"));
}

} // namespace
} // namespace kelvane::testing
