// The Windows front end's windows in this process, over the real cores and fake ports, on the
// headless desktop's display under Wine.

#include "AboutPage.h"
#include "AlertWindow.h"
#include "AlertsPage.h"
#include "ApplicationWindow.h"
#include "ColorNames.h"
#include "CommandIds.h"
#include "Desktop.h"
#include "EffectLabel.h"
#include "EffectLabelGroup.h"
#include "FakeFileDialog.h"
#include "FakeSpeechPort.h"
#include "FakeTickCount.h"
#include "FrontEndRig.h"
#include "GeneralSettings.h"
#include "MainTimerPage.h"
#include "MainWindow.h"
#include "SchedulerRig.h"
#include "ShutDownSettingsPage.h"
#include "SplashWindow.h"
#include "Ui.h"
#include "Warnings.h"
#include "Win32FileDialog.h"
#include "Win32MessageBoxes.h"
#include "Win32Wide.h"

#include <atomic>
#include <commctrl.h>
#include <gmock/gmock.h>
#include <stdexcept>
#include <thread>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
namespace ids = win32::ids;
using win32::textOf;

TEST_F(MainWindowTest, ShowsWhatTheCountdownTellsIt) {
    EXPECT_EQ(win32::objectName(window.hwnd()), L"TForm1");
    EXPECT_EQ(textOf(window.hwnd()), "Kelvane PRO v. 0.8 - K.L.V.");
    EXPECT_EQ(textOf(named(L"act")), "ShutDown");
    EXPECT_EQ(textOf(named(L"time")), "<< Timer stopped >>");
    RECT client{};
    GetClientRect(named(L"TForm1Client"), &client);
    EXPECT_EQ(client.right, 480);
    EXPECT_EQ(client.bottom, 264);

    scheduler.setApplicationTitle("KLV - Timer Stopped");
    scheduler.startCountdown(StartFrom::Button);
    ticks(1);
    EXPECT_EQ(textOf(named(L"time")), "00 : 04 : 59");
    EXPECT_EQ(textOf(window.hwnd()), "Time until ShutDown: 00 : 04 : 59");
    EXPECT_EQ(desktop.application.title(), "shutdown: 00 : 04 : 59");
    EXPECT_EQ(window.trayIcon().hint(), "00 : 04 : 59");
    clickNow(named(L"Cancel"));
    EXPECT_EQ(textOf(window.hwnd()), "Kelvane PRO v.0.8 - K.L.V.");
    EXPECT_EQ(desktop.application.title(), "KLV - Timer Stopped");
}

TEST_F(MainWindowTest, TheActionRadiosAndTheTimeEditsWorkThroughTheCountdown) {
    clickNow(named(L"Reboot"));
    EXPECT_EQ(scheduler.actionWord(), "reboot");
    EXPECT_EQ(textOf(named(L"act")), "Reboot");
    EXPECT_EQ(textOf(named(L"timegrp")), "Time before Reboot");

    scheduler.checkAction(PowerAction::LogOff); // as the settings load does
    EXPECT_TRUE(isChecked(named(L"LogOff")));
    EXPECT_FALSE(isChecked(named(L"Reboot")));
    EXPECT_EQ(textOf(named(L"act")), "Logoff");

    // The Up key over an edit steps it through its arrows.
    HWND hours = named(L"hour");
    SendMessageW(hours, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(textOf(hours), "01");
    EXPECT_EQ(scheduler.state().hoursLeft, 1);
    SendMessageW(hours, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(textOf(hours), "02") << "the wheel steps it too";
    SendMessageW(hours, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    // Typing is not for these edits: what is typed is taken back.
    SetWindowTextW(hours, L"7");
    EXPECT_EQ(textOf(hours), "01");
    EXPECT_EQ(scheduler.hoursEdit().value(), 1);
}

TEST_F(MainWindowTest, TheTrayMenuShowsPagesAllTheWayOutAndTheWindow) {
    menu(ids::FontsSettings1);
    EXPECT_EQ(currentTab(named(L"bsSkinPageControl1")), 3);
    EXPECT_EQ(currentTab(named(L"settingsTAB")), 1);
    EXPECT_THAT(entered, ElementsAre(L"bsSkinTabSheet4", L"fonts"));
    EXPECT_FALSE(IsWindowVisible(named(L"Main"))) << "one page of a page control shows";
    EXPECT_FALSE(IsWindowVisible(named(L"general")));
    EXPECT_TRUE(IsWindowVisible(named(L"fonts")));

    entered.clear();
    menu(ids::Minimize1); // "Send to tray"
    EXPECT_FALSE(IsWindowVisible(window.hwnd()));
    EXPECT_FALSE(IsWindowVisible(desktop.application.hwnd())) << "no taskbar button";
    EXPECT_EQ(window.shell().state().state(), WindowState::HiddenInTray);
    menu(ids::KLVSkinChanger1);
    EXPECT_FALSE(IsWindowVisible(window.hwnd()));
    EXPECT_EQ(currentTab(named(L"pressets")), 1);
    menu(ids::Maximize1); // "Restore"
    EXPECT_TRUE(IsWindowVisible(window.hwnd()));
    EXPECT_EQ(currentTab(named(L"bsSkinPageControl1")), 1);
    EXPECT_THAT(entered, ElementsAre(L"settingspanel", L"sknchanger"));

    // The tray's Start Timer brings "Main Timer" forward from "ShutDown Settings".
    menu(ids::StartTimer1);
    EXPECT_EQ(currentTab(named(L"bsSkinPageControl1")), 0);
    EXPECT_EQ(scheduler.state().running, 1);
    menu(ids::StopTimer1);
    EXPECT_EQ(textOf(named(L"time")), "<< Timer stopped >>");
}

TEST_F(MainWindowTest, MinimisingGoesToTheTrayOnlyWhileTheFlagIsSet) {
    general.setMinimizeToTray(true); // as a settings load with "Send to tray when minimized"
    window.minimizeButton();
    EXPECT_FALSE(IsWindowVisible(window.hwnd()));
    EXPECT_EQ(window.shell().state().state(), WindowState::HiddenInTray);

    // A double-click restores and clears the flag; the next minimise goes to the taskbar.
    window.shell().state().trayDoubleClick();
    EXPECT_TRUE(IsWindowVisible(window.hwnd()));
    EXPECT_TRUE(window.trayIcon().iconVisible());
    EXPECT_FALSE(window.trayIcon().minimizeToTray());
    window.minimizeButton();
    EXPECT_EQ(window.shell().state().state(), WindowState::Minimised);
    EXPECT_TRUE(desktop.application.isMinimized());
    window.restoreWindow();
    EXPECT_FALSE(desktop.application.isMinimized());
    EXPECT_TRUE(IsWindowVisible(window.hwnd()));
}

TEST_F(MainWindowTest, RollingUpFoldsTheWindowToItsCaptionAndIsAResize) {
    general.setTrayWhenMinimized(true);
    EXPECT_FALSE(window.trayIcon().minimizeToTray()) << "ticking the box changes nothing yet";
    menu(ids::RollUp);
    RECT frame{};
    GetWindowRect(window.hwnd(), &frame);
    EXPECT_EQ(frame.bottom - frame.top, 2 * 3 + 22);
    EXPECT_TRUE(window.trayIcon().minimizeToTray()) << "the resize notification took the box";
    EXPECT_EQ(GetMenuState(window.systemMenu().handle(), ids::RollUp, MF_BYCOMMAND) & MF_CHECKED,
              static_cast<UINT>(MF_CHECKED));
    menu(ids::RollUp);
    GetWindowRect(window.hwnd(), &frame);
    EXPECT_EQ(frame.bottom - frame.top, 264 + 2 * 3 + 22);
}

TEST_F(MainWindowTest, GeneralInformationShowsTheUptime) {
    tickCount.ticks = 90061000;
    menu(ids::ShowSystemInformation1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Uptime: 1 Days 1 Hours 1 Minutes 1 Seconds");
    EXPECT_EQ(messages.shown[0].type, MessageType::Information);
}

TEST_F(MainWindowTest, ExitClosesWithTheCloseStepsAndEndsTheLoop) {
    int closeSteps = 0;
    window.setCloseHandler([&] { ++closeSteps; });
    SendMessageW(window.hwnd(), WM_COMMAND, ids::Exit1, 0);
    EXPECT_EQ(closeSteps, 1);
    EXPECT_EQ(window.hwnd(), nullptr) << "the window is gone";
    MSG message{};
    EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// A failure nobody caught in a handler reaches the error display, not the window system.
TEST(Windows, AFailureLeavingAHandlerIsShownAndTheProgramGoesOn) {
    class Failing final : public win32::Window {
    public:
        Failing() {
            createWindow(L"KelvaneFailingTest", 0, L"", WS_POPUP, {0, 0, 10, 10}, nullptr);
        }

    protected:
        LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_APP)
                throw std::runtime_error("Unable to write to C:\\settings.ini");
            return Window::handleMessage(message, wParam, lParam);
        }
    } failing;
    std::vector<std::string> shown;
    win32::Window::setErrorDisplay([&](const std::string& text) { shown.push_back(text); });
    EXPECT_EQ(SendMessageW(failing.hwnd(), WM_APP, 0, 0), 0);
    PostMessageW(failing.hwnd(), WM_APP, 0, 0);
    pumpFor(20);
    win32::Window::setErrorDisplay(nullptr);
    EXPECT_THAT(shown, ElementsAre("Unable to write to C:\\settings.ini",
                                   "Unable to write to C:\\settings.ini"));
    EXPECT_TRUE(IsWindow(failing.hwnd()));
}

// The large labels: the colours of the settings file as the Windows program shows them.
TEST(EffectLabels, ResolveTheSettingsColoursAndTakeTheGroupsLook) {
    using win32::EffectLabel;
    EXPECT_EQ(EffectLabel::resolve(0x00FF8040), 0x00FF8040u) << "red in the low byte";
    EXPECT_EQ(EffectLabel::resolve(systemColor(COLOR_BTNSHADOW)), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(EffectLabel::resolve(kClNone), kClNone);

    win32::Desktop desktop;
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    HFONT font = win32::createFont(L"Verdana", 29, true);
    EffectLabel act(parent, L"act", win32::rectAt(0, 0, 300, 50), font);
    EffectLabel example(parent, L"example", win32::rectAt(0, 50, 300, 50), font);
    example.setDarkColor(rgbColor(0, 0, 0));
    EffectLabelGroup group;
    group.addLabel(&act);
    group.addLabel(&example);
    group.setEffect(EffectType::Extrude);
    group.setDepth(3);
    group.setNearColor(rgbColor(255, 0, 0));
    group.setFarColor(rgbColor(0, 0, 255));
    for (const EffectLabel* label : {&act, &example}) {
        EXPECT_EQ(label->colours().effect, EffectType::Extrude);
        EXPECT_EQ(label->colours().depth, 3);
        EXPECT_EQ(label->colours().nearColour, RGB(255, 0, 0));
        EXPECT_EQ(label->colours().farColour, RGB(0, 0, 255));
    }
    EXPECT_EQ(act.colours().dark, GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(example.colours().dark, RGB(0, 0, 0)) << "the example keeps its own recess";
    group.setDepth(-1);
    EXPECT_EQ(act.colours().depth, 3) << "a negative depth is passed over";
    example.setFontColor(kClNone);
    EXPECT_EQ(example.colours().font, kClNone) << "a font colour of clNone leaves the text out";
    EXPECT_EQ(act.colours().font, GetSysColor(COLOR_WINDOWTEXT)) << "previews touch one label";
    act.setText("Reboot");
    EXPECT_EQ(textOf(act.hwnd()), "Reboot");
    DestroyWindow(parent);
    DeleteObject(font);
}

// The Alerts page and the alert window over the real warnings with fake ports.
class WarningWindows : public ::testing::Test, public SchedulerRig {
protected:
    WarningWindows()
        : window({scheduler, general, messages, tickCount, desktop.look, desktop.pictures,
                  desktop.application})
        , warnings(sound, speech, messages, files, alerts)
        , page(window.page(L"alerts"), alerts, warnings)
        , alert(warnings, desktop.application.hwnd(), window.hwnd(), desktop.look,
                desktop.pictures) {
        scheduler.setWarnings(&warnings);
        warnings.setAlertWindow(&alert);
        // As the program wires it.
        alert.setCancelHandler([this] { scheduler.cancelTimer(); });
        window.showAtStart();
    }
    ~WarningWindows() override { warnings.setAlertWindow(nullptr); }

    HWND named(const wchar_t* name) { return win32::findByName(window.hwnd(), name); }

    win32::Desktop desktop;
    GeneralSettings general;
    FakeTickCount tickCount;
    FakeSpeechPort speech;
    FakeFileDialog files;
    win32::MainWindow window;
    Warnings warnings;
    win32::AlertsPage page;
    win32::AlertWindow alert;
};

TEST_F(WarningWindows, TheAlertsPageShowsAndSetsTheAlertSettings) {
    EXPECT_TRUE(isChecked(named(L"warn")));
    EXPECT_TRUE(isChecked(named(L"visual")));
    clickNow(named(L"voice"));
    EXPECT_EQ(alerts.kind(), AlertKind::Voice);
    alerts.setKind(AlertKind::Audio); // as the settings load
    EXPECT_TRUE(isChecked(named(L"audio")));
    EXPECT_FALSE(isChecked(named(L"voice")));

    clickNow(named(L"warn"));
    EXPECT_FALSE(alerts.warningEnabled());
    EXPECT_FALSE(IsWindowEnabled(named(L"audiofile"))) << "the group's controls rest";

    SetWindowTextW(named(L"audiofile"), L"C:\\Sounds\\\u00e9t\u00e9.wav");
    EXPECT_EQ(alerts.audioFile(), "C:\\Sounds\\\xc3\xa9t\xc3\xa9.wav");
    clickNow(named(L"loop"));
    EXPECT_TRUE(alerts.loopSound());

    // The lead time takes digits: out of range shows as the bound, letters are taken back.
    HWND lead = named(L"sec_warn");
    SetWindowTextW(lead, L"75");
    EXPECT_EQ(textOf(lead), "59");
    EXPECT_EQ(alerts.leadTime().value(), 59);
    SetWindowTextW(lead, L"4x");
    EXPECT_EQ(textOf(lead), "59");
    SetWindowTextW(lead, L"");
    EXPECT_EQ(alerts.leadTime().text(), "") << "an empty lead time stays as typed";
}

TEST_F(WarningWindows, TheAlertWindowOpensOnTopAndItsButtonsAct) {
    alerts.setKind(AlertKind::VisualAndAudio);
    alerts.setAudioFile("C:\\alert.wav");
    scheduler.startCountdown(StartFrom::Button);
    warnings.showAlertWindow();
    EXPECT_TRUE(IsWindowVisible(alert.hwnd()));
    EXPECT_EQ(textOf(alert.hwnd()), "Alert !");
    EXPECT_TRUE(GetWindowLongPtrW(alert.hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    ASSERT_FALSE(sound.calls.empty()) << "the show event plays the sound";
    EXPECT_EQ(sound.calls.back().name, std::optional<std::string>("C:\\alert.wav"));
    EXPECT_EQ(textOf(alert.hintLine()), "Press CANCEL to abort or IGNORE to to close this window");

    // Centred on the main window.
    RECT main{};
    RECT own{};
    GetWindowRect(window.hwnd(), &main);
    GetWindowRect(alert.hwnd(), &own);
    EXPECT_NEAR((own.left + own.right) / 2, (main.left + main.right) / 2, 1);
    EXPECT_NEAR((own.top + own.bottom) / 2, (main.top + main.bottom) / 2, 1);

    alert.setWarningLine("Your computer will ShutDown in  19 seconds");
    EXPECT_EQ(textOf(alert.warningLine()), "Your computer will ShutDown in  19 seconds");
    clickNow(win32::findByName(alert.hwnd(), L"ElPopupButton1")); // CANCEL TIMER
    EXPECT_FALSE(IsWindowVisible(alert.hwnd()));
    EXPECT_EQ(scheduler.state().running, 0);
    EXPECT_EQ(textOf(named(L"time")), "<< Timer stopped >>");

    warnings.showAlertWindow();
    clickNow(win32::findByName(alert.hwnd(), L"ElPopupButton2")); // IGNORE WARNING
    EXPECT_FALSE(IsWindowVisible(alert.hwnd()));
    EXPECT_FALSE(sound.calls.back().name) << "the sound stops";
}

TEST(AboutPageTest, TheMemoInFrontHasTheScrollBar) {
    win32::Desktop desktop;
    HWND top = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 476, 234, nullptr,
                               nullptr, nullptr, nullptr);
    win32::Panel panel(top, L"about", win32::rectAt(0, 0, 476, 234), desktop.look,
                       desktop.look.pageBrush(), desktop.look.page());
    win32::AboutPage page(panel, desktop.pictures);
    EXPECT_EQ(page.scrolledMemo(), page.thanksMemo()) << "the thanks lie on top at first";
    EXPECT_TRUE(IsWindowVisible(page.historyMemo()));

    page.showHistory();
    page.showThanks();
    EXPECT_FALSE(IsWindowVisible(page.historyMemo()));
    EXPECT_TRUE(IsWindowVisible(page.thanksMemo()));
    EXPECT_EQ(page.scrolledMemo(), page.thanksMemo());

    page.showHistory();
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(page.scrollBar(), SB_CTL, &info);
    EXPECT_EQ(info.nPos, 0);
    EXPECT_GT(info.nMax, static_cast<int>(info.nPage)) << "the history is longer than the memo";
    SendMessageW(panel.hwnd(), WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(page.scrollBar()));
    EXPECT_GT(SendMessageW(page.historyMemo(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_THAT(textOf(page.historyMemo()),
                ::testing::StartsWith("Kelvane PRO - The way it's ment to be shut down\r\n"));
    DestroyWindow(top);
}

TEST(SplashWindowTest, HidesItselfAfterTwoSeconds) {
    win32::Desktop desktop;
    win32::SplashWindow splash(desktop.application.hwnd(), desktop.pictures);
    RECT client{};
    GetClientRect(splash.hwnd(), &client);
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 322);
    EXPECT_EQ(textOf(splash.hwnd()), "Splash");
    EXPECT_TRUE(GetWindowLongPtrW(splash.hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    const ULONGLONG started = GetTickCount64();
    splash.showAndPaint();
    EXPECT_TRUE(IsWindowVisible(splash.hwnd()));
    splash.waitUntilHidden();
    EXPECT_GE(GetTickCount64() - started, 1900u);
    EXPECT_FALSE(IsWindowVisible(splash.hwnd()));
    EXPECT_FALSE(splash.timerActive());
}

// The system's message box: the caption and the icon of each type, one OK button.
struct BoxCase {
    MessageType type;
    const char* caption;
    LPCWSTR icon;
};

class MessageBoxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxes, HaveTheCaptionAndTheIconOfTheirType) {
    std::atomic<bool> seen{false};
    std::wstring caption;
    std::wstring text;
    HICON icon = nullptr;
    const DWORD thread = GetCurrentThreadId();
    std::thread watcher([&] {
        for (int i = 0; i < 500 && !seen; ++i) {
            Sleep(20);
            HWND found = nullptr;
            EnumThreadWindows(
                thread,
                [](HWND box, LPARAM result) -> BOOL {
                    wchar_t name[16] = {};
                    GetClassNameW(box, name, 16);
                    if (lstrcmpW(name, L"#32770") != 0 || !IsWindowVisible(box))
                        return TRUE;
                    *reinterpret_cast<HWND*>(result) = box;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&found));
            if (found) {
                wchar_t buffer[256] = {};
                GetWindowTextW(found, buffer, 256);
                caption = buffer;
                GetDlgItemTextW(found, 0xFFFF, buffer, 256);
                text = buffer;
                for (HWND child = GetWindow(found, GW_CHILD); child;
                     child = GetWindow(child, GW_HWNDNEXT))
                    if (HICON shown =
                            reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)))
                        icon = shown;
                seen = true;
                PostMessageW(found, WM_COMMAND, IDOK, 0);
            }
        }
    });
    Win32MessageBoxes boxes;
    boxes.skinnedMessage("Error writeing ini file. Remove Read Only attribute !", GetParam().type);
    watcher.join();
    ASSERT_TRUE(seen);
    EXPECT_EQ(caption, toWide(GetParam().caption));
    EXPECT_EQ(text, L"Error writeing ini file. Remove Read Only attribute !");
    EXPECT_EQ(icon, LoadIconW(nullptr, GetParam().icon));
}

INSTANTIATE_TEST_SUITE_P(Types, MessageBoxes,
                         ::testing::Values(BoxCase{MessageType::Warning, "Warning", IDI_WARNING},
                                           BoxCase{MessageType::Error, "Error", IDI_ERROR},
                                           BoxCase{MessageType::Information, "Information",
                                                   IDI_INFORMATION},
                                           BoxCase{MessageType::Confirm, "Confirm", IDI_QUESTION}),
                         [](const auto& testCase) { return std::string(testCase.param.caption); });

// The system's open dialog: its title, and the full name of the file confirmed in it.
TEST(OpenDialog, GivesTheFileTheUserConfirmed) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring file = std::wstring(temp) + L"alert \u00e9t\u00e9.wav";
    CloseHandle(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    std::atomic<bool> answered{false};
    std::wstring title;
    const DWORD thread = GetCurrentThreadId();
    std::thread user([&] {
        for (int i = 0; i < 500 && !answered; ++i) {
            Sleep(20);
            HWND dialog = nullptr;
            EnumThreadWindows(
                thread,
                [](HWND window, LPARAM result) -> BOOL {
                    wchar_t name[16] = {};
                    GetClassNameW(window, name, 16);
                    if (lstrcmpW(name, L"#32770") != 0 || !IsWindowVisible(window))
                        return TRUE;
                    *reinterpret_cast<HWND*>(result) = window;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&dialog));
            if (!dialog)
                continue;
            wchar_t caption[64] = {};
            GetWindowTextW(dialog, caption, 64);
            title = caption;
            // The file name box of the explorer-style dialog (cmb13, or edt1 where it is an
            // edit), then "Open".
            HWND name = GetDlgItem(dialog, 0x47C);
            if (!name)
                name = GetDlgItem(dialog, 0x480);
            SetWindowTextW(name, file.c_str());
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            answered = true;
        }
    });
    Win32FileDialog dialog;
    const auto chosen =
        dialog.openFile("Open file", "WAV Files (*.wav)|*.wav|All files (*.*)|*.*", 1);
    user.join();
    DeleteFileW(file.c_str());
    EXPECT_EQ(title, L"Open file");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(toWide(*chosen), file);
}

} // namespace
} // namespace kelvane::testing
