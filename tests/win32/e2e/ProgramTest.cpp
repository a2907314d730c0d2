// The real kelvane.exe under Wine on the headless desktop's X display, driven from this test
// process. Every countdown here is cancelled or its program killed long before it could end;
// and a Wine exit request ends only the Wine session, never the machine.

#include "CommandIds.h"
#include "ProgramDriver.h"

#include <commctrl.h>
#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
namespace ids = win32::ids;

constexpr DWORD kStartMs = 15000; // the splash alone takes two seconds

// A folder with the program in it and its settings, if any.
class ProgramUnderWine : public ::testing::Test {
protected:
    // Starts the program and waits for its main window.
    HWND startAndWait(ProgramRun& run) {
        // Passing the process id keeps a main window of another run from being taken for this one.
        // The check here is EXPECT because a fatal ASSERT cannot be used in a function that
        // returns a value; callers must therefore ASSERT on the returned handle before using it.
        HWND main = waitForTopWindow(L"TForm1", run.processId(), kStartMs);
        EXPECT_NE(main, nullptr) << "no main window";
        return main;
    }

    // GoogleTest builds a new fixture for each test, so no settings carry over from one test to
    // the next. As a member, the folder also outlives the ProgramRun locals of the test body, so
    // the programs are ended before their folder is removed.
    ProgramFolder folder;
};

TEST_F(ProgramUnderWine, ShowsTheSplashThenTheMainWindowAndWritesItsSettingsBesideIt) {
    // Without this check, a leftover settings.ini would make the later check that the program
    // wrote one meaningless.
    ASSERT_FALSE(folder.hasSettings());
    const ULONGLONG started = GetTickCount64();
    ProgramRun run(folder);

    // The splash has to be waited for before the main window, since it is gone once the main
    // window shows.
    HWND splash = waitForTopWindow(L"TForm2", run.processId(), kStartMs);
    ASSERT_NE(splash, nullptr) << "no splash";
    const ULONGLONG splashShown = GetTickCount64();
    EXPECT_TRUE(topWindows(L"TForm1", run.processId()).empty())
        << "the main window exists only after the splash";

    HWND main = startAndWait(run);
    ASSERT_NE(main, nullptr);
    const ULONGLONG mainShown = GetTickCount64();
    EXPECT_FALSE(IsWindowVisible(splash));
    // The clock starts when polling first sees the splash, a little after it really appeared, so
    // the bound is set below the two seconds.
    EXPECT_GE(mainShown - splashShown, 1500u) << "the splash shows for about two seconds";
    std::printf("start-up under Wine: splash after %llu ms, main window after %llu ms\n",
                splashShown - started, mainShown - started);

    EXPECT_EQ(textOf(main), "Kelvane PRO v. 0.8 - K.L.V.");
    EXPECT_EQ(textOf(control(main, L"act")), "ShutDown");
    EXPECT_EQ(textOf(control(main, L"time")), "<< Timer stopped >>");
    EXPECT_EQ(textOf(control(main, L"hour")), "00");
    EXPECT_EQ(textOf(control(main, L"minute")), "05");
    // The main window's owner is a separate top-level window, and its text is what the taskbar
    // button shows.
    HWND application = GetWindow(main, GW_OWNER);
    EXPECT_EQ(textOf(application), "KLV - Timer Stopped") << "the taskbar button";
    // Passing false counts hidden windows too. Together with the next line it shows that the alert
    // window already exists at start-up but is not visible.
    EXPECT_EQ(topWindows(L"TForm3", run.processId(), false).size(), 1u);
    EXPECT_TRUE(topWindows(L"TForm3", run.processId()).empty()) << "the alert window is hidden";

    // The program is still running here, so the settings must have been written during start-up
    // and not on exit.
    ASSERT_TRUE(folder.hasSettings()) << "settings.ini beside the program";
    const std::string settings = folder.readSettings();
    EXPECT_THAT(settings, HasSubstr("[TimeUsed]"));
    EXPECT_THAT(settings, HasSubstr("CurVersion=0.8"));
}

TEST_F(ProgramUnderWine, AOneMinuteCountdownCountsDownInTheCaptionAndWarnsAtTheLeadTime) {
    // One minute, the visual warning 59 seconds before: it opens on the second tick.
    folder.writeSettings("[TimeUsed]\r\nHour=00\r\nMinute=01\r\n"
                         "[Settings]\r\nAlert=visual\r\nWarnBefore=59\r\n"
                         "[CheckBoxes]\r\nWarnMe=1\r\nAction=1\r\n"
                         "[Font]\r\nEffectType=Shadow\r\nColor=clBlack\r\nNearColor=clBlack\r\n"
                         "FarColor=clBlack\r\nDepth=2\r\n");
    ProgramRun run(folder);
    HWND main = startAndWait(run);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(textOf(control(main, L"minute")), "01");

    click(control(main, L"ElPopupButton3"));
    // rfind with position 0 tests for a prefix. One minute becomes 00 : 00 : 59 on the first tick,
    // and the open last digit accepts 59 down to 50, so a slow machine has about ten seconds
    // before the match is lost.
    ASSERT_TRUE(waitUntil(
        [&] { return textOf(main).rfind("Time until ShutDown: 00 : 00 : 5", 0) == 0; }, 5000))
        << textOf(main);
    EXPECT_THAT(textOf(control(main, L"time")), MatchesRegex("00 : 00 : 5\\d"));
    EXPECT_THAT(textOf(GetWindow(main, GW_OWNER)), MatchesRegex("shutdown: 00 : 00 : 5\\d"));

    HWND alert = waitForTopWindow(L"TForm3", run.processId(), 5000);
    ASSERT_NE(alert, nullptr) << "the alert window at the lead time";
    EXPECT_EQ(textOf(alert), "Alert !");
    EXPECT_TRUE(GetWindowLongPtrW(alert, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(waitUntil(
        [&] {
            return textOf(control(alert, L"sec")).rfind("Your computer will ShutDown in  5", 0) ==
                   0;
        },
        3000))
        << textOf(control(alert, L"sec"));

    click(control(alert, L"ElPopupButton1")); // CANCEL TIMER
    // The caption after a cancel has no space after "v.", unlike the one at start-up, so this wait
    // cannot be met by a caption left from before the countdown.
    ASSERT_TRUE(waitUntil([&] { return textOf(main) == "Kelvane PRO v.0.8 - K.L.V."; }, 5000))
        << textOf(main);
    EXPECT_TRUE(waitUntil([&] { return !IsWindowVisible(alert); }, 3000));
    EXPECT_EQ(textOf(control(main, L"time")), "<< Timer stopped >>");
    EXPECT_EQ(textOf(GetWindow(main, GW_OWNER)), "KLV - Timer Stopped");
    // Longer than one tick of a second, so a timer still running would have replaced the caption
    // by now.
    Sleep(1500);
    EXPECT_EQ(textOf(main), "Kelvane PRO v.0.8 - K.L.V.") << "nothing counts any more";
}

TEST_F(ProgramUnderWine, ASecondStartHandsItsCommandToTheRunningProgram) {
    ProgramRun none(folder, L"--status");
    EXPECT_EQ(none.waitForExit(15000), 0u);
    EXPECT_EQ(none.output(), "Timer stopped (Kelvane is not running)\r\n");
    // Hidden windows are counted as well, so not even an unseen splash may have been created.
    EXPECT_TRUE(topWindows(L"TForm2", none.processId(), false).empty()) << "it starts nothing";

    ProgramRun first(folder);
    HWND main = startAndWait(first);
    ASSERT_NE(main, nullptr);

    ProgramRun second(folder, L"--shutdown 2m");
    EXPECT_EQ(second.waitForExit(15000), 0u) << "the second start hands over and ends";
    // Two minutes read 00 : 01 : 59 after the first tick. The status start below must also answer
    // before the display drops under 00 : 01 : 50.
    ASSERT_TRUE(waitUntil(
        [&] { return textOf(main).rfind("Time until ShutDown: 00 : 01 : 5", 0) == 0; }, 5000))
        << textOf(main);
    // Process id 0 searches every process, so a window opened by the second start would be counted
    // too.
    EXPECT_EQ(topWindows(L"TForm1", 0).size(), 1u) << "no second main window";

    ProgramRun status(folder, L"--status");
    EXPECT_EQ(status.waitForExit(15000), 0u);
    EXPECT_THAT(status.output(), MatchesRegex("shutdown: 00 : 01 : 5\\d\r\n"));
    EXPECT_EQ(status.errors(), "");

    ProgramRun cancel(folder, L"--cancel");
    EXPECT_EQ(cancel.waitForExit(15000), 0u);
    EXPECT_TRUE(waitUntil([&] { return textOf(main) == "Kelvane PRO v.0.8 - K.L.V."; }, 5000))
        << textOf(main);
    ProgramRun stopped(folder, L"--status");
    EXPECT_EQ(stopped.waitForExit(15000), 0u);
    // The text lacks the "not running" remark of the first status, which tells an idle running
    // program from an absent one.
    EXPECT_EQ(stopped.output(), "Timer stopped\r\n");

    ProgramRun bad(folder, L"--shutdown 12x");
    EXPECT_EQ(bad.waitForExit(15000), 2u) << "bad input starts nothing";
    EXPECT_EQ(bad.errors(), "kelvane: '12x' is not a time: use 90m, 1h30m, 2h or a clock time "
                            "such as 23:30\r\n");
    ProgramRun version(folder, L"--version");
    EXPECT_EQ(version.waitForExit(15000), 0u);
    EXPECT_EQ(version.output(), "kelvane 0.8\r\n");
    // The first program must have survived the commands handed to it, the rejected one included.
    EXPECT_TRUE(first.running());
}

TEST_F(ProgramUnderWine, ASkinSelectedOnTheSkinChangerIsInUseFromTheNextStart) {
    // The skins must be in the folder before the start, as the list is expected to hold them.
    folder.copySkins();
    {
        ProgramRun run(folder);
        HWND main = startAndWait(run);
        ASSERT_NE(main, nullptr);
        command(main, ids::KLVSkinChanger1);
        // The page control raises the pages as they change, which a walk through the windows
        // meanwhile may miss: look once the page is in front.
        HWND list = nullptr;
        HWND select = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                list = control(main, L"filelistbox");
                select = control(main, L"bsSkinSpeedButton1");
                // IsWindowVisible also requires the parents to be visible, so a visible list means
                // its page is in front.
                return list && select && IsWindowVisible(list);
            },
            5000));
        ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3) << "Derode, Midnight, Sandstone";
        // List indexes count from 0, so 1 is Midnight. LB_SETCURSEL sends no selection
        // notification; the click on the button applies the choice.
        SendMessageW(list, LB_SETCURSEL, 1, 0);
        click(select);
        EXPECT_TRUE(waitUntil(
            [&] {
                RECT frame{};
                GetWindowRect(main, &frame);
                // 480 plus a border of 4 on both sides gives 488.
                return frame.right - frame.left == 480 + 2 * 4;
            },
            5000))
            << "Midnight's wider border at once";
        command(main, ids::Exit1);
        // Waiting for a normal exit lets the program finish by itself before its settings are read
        // and it is started again.
        EXPECT_EQ(run.waitForExit(10000), 0u);
    }
    EXPECT_THAT(folder.readSettings(), HasSubstr("\\Midnight.bskn\r\n"));
    ProgramRun again(folder);
    HWND main = startAndWait(again);
    ASSERT_NE(main, nullptr);
    RECT frame{};
    // Read once without polling, so a skin applied some time after the window appears would fail
    // the test.
    GetWindowRect(main, &frame);
    EXPECT_EQ(frame.right - frame.left, 480 + 2 * 4) << "the saved skin before the first show";
    command(main, ids::Exit1);
    EXPECT_EQ(again.waitForExit(10000), 0u);
}

// The When page and the program share the chosen trigger: the saved one shows when the page
// comes to the front, and what is picked there is what Save All Settings writes.
TEST_F(ProgramUnderWine, TheWhenPageShowsTheSavedTriggerAndSaveAllSettingsStoresTheChoice) {
    folder.writeSettings("[TimeUsed]\r\nHour=00\r\nMinute=05\r\n"
                         "[Settings]\r\nAlert=visual\r\nWarnBefore=20\r\n"
                         "[CheckBoxes]\r\nWarnMe=1\r\nAction=1\r\n"
                         "[Font]\r\nEffectType=Shadow\r\nColor=clBlack\r\nNearColor=clBlack\r\n"
                         "FarColor=clBlack\r\nDepth=2\r\n"
                         "[When]\r\nTrigger=idle\r\nIdleMinutes=45\r\n");
    ProgramRun run(folder);
    HWND main = startAndWait(run);
    ASSERT_NE(main, nullptr);
    command(main, ids::ShutDownSettings2);
    HWND pages = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            pages = control(main, L"pressets");
            return pages && IsWindowVisible(pages);
        },
        5000));
    pickTab(pages, 2);
    const auto checked = [&](const wchar_t* name) {
        return SendMessageW(control(main, name), BM_GETCHECK, 0, 0) == BST_CHECKED;
    };
    ASSERT_TRUE(waitUntil([&] { return checked(L"when_away"); }, 5000));
    EXPECT_EQ(textOf(control(main, L"away_min")), "45");

    click(control(main, L"at_clock"));
    ASSERT_TRUE(waitUntil([&] { return checked(L"at_clock"); }, 5000));
    command(main, ids::GeneralSettings1);
    ASSERT_TRUE(waitUntil([&] { return IsWindowVisible(control(main, L"SaveBut")) != 0; }, 5000));
    click(control(main, L"SaveBut"));
    EXPECT_TRUE(waitUntil(
        [&] { return folder.readSettings().find("Trigger=clock") != std::string::npos; }, 5000))
        << folder.readSettings();
    command(main, ids::Exit1);
    EXPECT_EQ(run.waitForExit(10000), 0u);
}

TEST_F(ProgramUnderWine, TheTrayMenusCommandsHideShowAndNavigate) {
    ProgramRun run(folder);
    HWND main = startAndWait(run);
    ASSERT_NE(main, nullptr);
    HWND pages = control(main, L"bsSkinPageControl1");
    HWND settingsPages = control(main, L"settingsTAB");

    command(main, ids::Minimize1); // "Send to tray"
    ASSERT_TRUE(waitUntil([&] { return !IsWindowVisible(main); }, 5000));
    EXPECT_FALSE(IsWindowVisible(GetWindow(main, GW_OWNER))) << "no taskbar button";

    command(main, ids::FontsSettings1);
    ASSERT_TRUE(waitUntil([&] { return IsWindowVisible(main) != 0; }, 5000));
    // Tab indexes count from 0, so 3 is the fourth page; the inner control has its own count.
    EXPECT_EQ(SendMessageW(pages, TCM_GETCURSEL, 0, 0), 3) << "Settings";
    EXPECT_EQ(SendMessageW(settingsPages, TCM_GETCURSEL, 0, 0), 1) << "Fonts Settings";

    command(main, ids::Minimize1);
    ASSERT_TRUE(waitUntil([&] { return !IsWindowVisible(main); }, 5000));
    command(main, ids::KLVSkinChanger1);
    // The window is hidden already, so polling for that would succeed at once. A fixed wait gives
    // a wrongly shown window time to appear.
    Sleep(500);
    EXPECT_FALSE(IsWindowVisible(main)) << "the skin changer's item leaves the window hidden";
    command(main, ids::Maximize1); // "Restore"
    ASSERT_TRUE(waitUntil([&] { return IsWindowVisible(main) != 0; }, 5000));
    // The page was Settings (3) before hiding, so finding 1 shows that the skin changer's command
    // switched pages while the window was hidden.
    EXPECT_EQ(SendMessageW(pages, TCM_GETCURSEL, 0, 0), 1) << "ShutDown Settings";
    EXPECT_EQ(SendMessageW(control(main, L"pressets"), TCM_GETCURSEL, 0, 0), 1)
        << "K.L.V Skin Changer";

    command(main, ids::Exit1);
    EXPECT_EQ(run.waitForExit(10000), 0u) << "Exit ends the program";
}

} // namespace
} // namespace kelvane::testing
