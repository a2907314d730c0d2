// The Skin Changer and Fonts Settings pages of the Windows program, over the real settings
// file (Win32FileSystem in a folder of the test) and the real skin engine.

#include "CommandIds.h"
#include "FakeAutostartPort.h"
#include "FontSettings.h"
#include "FontsSettingsPage.h"
#include "FrontEndRig.h"
#include "IniFile.h"
#include "Look.h"
#include "MainTimerPage.h"
#include "SettingsFile.h"
#include "SkinChangerPage.h"
#include "SkinEngine.h"
#include "Win32FileSystem.h"

#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
using win32::textOf;

// Makes `path` the working directory while it lives.
class WorkingDirectory final {
public:
    explicit WorkingDirectory(const std::string& path) {
        wchar_t previous[MAX_PATH] = {};
        GetCurrentDirectoryW(MAX_PATH, previous);
        m_previous = previous;
        SetCurrentDirectoryW(toWide(path).c_str());
    }
    ~WorkingDirectory() { SetCurrentDirectoryW(m_previous.c_str()); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::wstring m_previous;
};

// The main window with the settings file of `settingsFolder`, loaded as at start-up.
class SettingsPages : public MainWindowTest {
protected:
    SettingsPages()
        : skins(desktop.look, [this] { window.lookChanged(); })
        , settings({files, messages, autostart, scheduler, alerts, general, window, skins,
                    window.effectLabels()},
                   settingsFolder.path(), settingsFolder.path() + "\\kelvane.exe") {}

    std::string stored(const char* section, const char* key) {
        return IniFile(files, settings.path()).readString(section, key);
    }
    // Picks entry `index` of the combo box `name` as the user's choice notifies it.
    void pick(const wchar_t* name, int index) {
        HWND list = named(name);
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    }
    int selected(const wchar_t* name) {
        return static_cast<int>(SendMessageW(named(name), CB_GETCURSEL, 0, 0));
    }
    win32::EffectLabel& act() { return mainTimer().actionLabel(); }
    win32::MainTimerPage& mainTimer() { return window.mainTimerPage(); }

    TempFolder settingsFolder;
    Win32FileSystem files;
    FakeAutostartPort autostart;
    win32::SkinEngine skins;
    SettingsFile settings;
};

class FontsPage : public SettingsPages {
protected:
    FontsPage()
        : page(window.page(L"fonts"), fonts, settings) {
        window.effectLabels().addLabel(&page.exampleLabel());
    }
    // The settings load of a start, then the lists' first filling.
    void start() {
        settings.loadAtStartup();
        fonts.fillColorLists();
    }
    LabelColours example() { return page.exampleLabel().colours(); }

    FontSettings fonts;
    win32::FontsSettingsPage page;
};

TEST_F(FontsPage, StartsAtItsOwnChoicesWhateverLookIsSaved) {
    settings.loadAtStartup(); // the first start writes the file
    IniFile ini(files, settings.path());
    for (const auto& [key, value] : {std::pair{"EffectType", "Extrude"},
                                     {"Color", "clRed"},
                                     {"NearColor", "clYellow"},
                                     {"FarColor", "clMaroon"},
                                     {"Depth", "5"}})
        ini.writeString("Font", key, value);
    start();
    EXPECT_EQ(selected(L"colorcombo"), 0);
    EXPECT_EQ(selected(L"font_near_col"), 0);
    EXPECT_EQ(selected(L"font_far_col"), 15) << "clWhite";
    EXPECT_EQ(selected(L"font_effect"), -1) << "no entry selected; the list shows \"Shadow\"";
    EXPECT_EQ(textOf(named(L"font_depth")), "2");
    EXPECT_EQ(textOf(named(L"example")), "EXAMPLE");
    // The saved look reached all three labels; the lists' filling then gave the example the
    // page's colours, and it kept the loaded effect and depth.
    EXPECT_EQ(act().colours().effect, EffectType::Extrude);
    EXPECT_EQ(act().colours().font, RGB(255, 0, 0));
    EXPECT_EQ(act().colours().farColour, RGB(128, 0, 0));
    EXPECT_EQ(example().effect, EffectType::Extrude);
    EXPECT_EQ(example().depth, 5);
    EXPECT_EQ(example().font, RGB(0, 0, 0));
    EXPECT_EQ(example().nearColour, RGB(0, 0, 0));
    EXPECT_EQ(example().farColour, RGB(255, 255, 255));
}

TEST_F(FontsPage, EachChoicePreviewsOnTheExampleOnly) {
    start();
    pick(L"colorcombo", 9);     // clRed
    pick(L"font_near_col", 11); // clYellow
    pick(L"font_far_col", 1);   // clMaroon
    pick(L"font_effect", 1);    // Extrude
    SetWindowTextW(named(L"font_depth"), L"4");
    EXPECT_EQ(example().font, RGB(255, 0, 0));
    EXPECT_EQ(example().nearColour, RGB(255, 255, 0));
    EXPECT_EQ(example().farColour, RGB(128, 0, 0));
    EXPECT_EQ(example().effect, EffectType::Extrude);
    EXPECT_EQ(example().depth, 4);
    EXPECT_EQ(act().colours().effect, EffectType::Shadow) << "the large labels wait for a save";
    SetWindowTextW(named(L"font_depth"), L"9");
    EXPECT_EQ(textOf(named(L"font_depth")), "7") << "the edit's bound";
    pick(L"font_effect", 0);
    EXPECT_EQ(example().effect, EffectType::None);
}

TEST_F(FontsPage, SaveWritesWhatThePageShowsAndDefaultsResetTheLabels) {
    start();
    pick(L"colorcombo", 9);
    pick(L"font_effect", 1);
    SetWindowTextW(named(L"font_depth"), L"5");
    clickNow(named(L"save_font"));
    EXPECT_EQ(stored("Font", "EffectType"), "Extrude");
    EXPECT_EQ(stored("Font", "Color"), "clRed");
    EXPECT_EQ(stored("Font", "NearColor"), "clBlack");
    EXPECT_EQ(stored("Font", "FarColor"), "clWhite");
    EXPECT_EQ(stored("Font", "Depth"), "5");
    EXPECT_EQ(act().colours().effect, EffectType::Extrude) << "a save reloads the three labels";
    EXPECT_EQ(mainTimer().countdownLabel().colours().depth, 5);
    EXPECT_EQ(act().colours().font, RGB(255, 0, 0));

    clickNow(named(L"load_def_fonts"));
    EXPECT_EQ(stored("Font", "EffectType"), "Shadow");
    EXPECT_EQ(stored("Font", "FarColor"), "clBlack");
    EXPECT_EQ(act().colours().effect, EffectType::Shadow);
    EXPECT_EQ(act().colours().font, RGB(0, 0, 0));
    EXPECT_EQ(example().depth, 2);
    EXPECT_EQ(selected(L"colorcombo"), 9) << "the page keeps what it shows";
    EXPECT_EQ(textOf(named(L"font_depth")), "5");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FontsPage, TheListsDrawSwatchesAndTheEffectListItsText) {
    start();
    window.commands().run(MenuCommand::ShowFontsSettings);
    pumpFor(100);
    HWND list = named(L"colorcombo");
    RECT box{};
    GetClientRect(list, &box);
    // The closed list shows the swatch of clBlack at its left, its name beside it.
    EXPECT_TRUE(pumpUntil([&] { return shownAt(list, 10, box.bottom / 2) == RGB(0, 0, 0); }))
        << std::hex << shownAt(list, 10, box.bottom / 2);
    pick(L"colorcombo", 12); // clBlue
    pumpFor(50);
    EXPECT_EQ(shownAt(list, 10, box.bottom / 2), RGB(0, 0, 255));
    // "Shadow" in the effect list with nothing selected: some text colour in its left part.
    HWND effect = named(L"font_effect");
    GetClientRect(effect, &box);
    int inked = 0;
    for (int x = 3; x < 50; ++x)
        for (int y = 2; y < box.bottom - 2; ++y)
            inked += shownAt(effect, x, y) == desktop.look.baseText();
    EXPECT_GT(inked, 10);
}

class SkinPage : public SettingsPages {
protected:
    void makePage() {
        WorkingDirectory here(skinFolder.path());
        page = std::make_unique<win32::SkinChangerPage>(window.page(L"sknchanger"), skins, settings,
                                                        messages, desktop.pictures);
    }
    std::vector<std::string> listed() {
        std::vector<std::string> names;
        HWND list = named(L"filelistbox");
        const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t name[MAX_PATH] = {};
            SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
            names.push_back(toUtf8(name));
        }
        return names;
    }
    void pickRow(int row) { SendMessageW(named(L"filelistbox"), LB_SETCURSEL, row, 0); }

    TempFolder skinFolder;
    std::unique_ptr<win32::SkinChangerPage> page;
};

TEST_F(SkinPage, ListsTheWorkingDirectorysSkinFilesAndRefreshes) {
    skinFolder.write("b.bskn", "");
    skinFolder.write("A.BSKN", "");
    skinFolder.write("notes.txt", "");
    const std::string hidden = skinFolder.write("hidden.bskn", "");
    SetFileAttributesW(toWide(hidden).c_str(), FILE_ATTRIBUTE_HIDDEN);
    CreateDirectoryW(toWide(skinFolder.path() + "\\folder.bskn").c_str(), nullptr);
    makePage();
    RemoveDirectoryW(toWide(skinFolder.path() + "\\folder.bskn").c_str());
    EXPECT_THAT(listed(), ElementsAre("A.BSKN", "b.bskn"));
    EXPECT_EQ(page->folder(), skinFolder.path());
    EXPECT_EQ(page->selectedRow(), -1);

    pickRow(1);
    EXPECT_EQ(page->selectedFullName(), skinFolder.path() + "\\b.bskn");
    skinFolder.write("c.bskn", "");
    EXPECT_EQ(listed().size(), 2u) << "a new file shows after Refresh";
    clickNow(named(L"bsSkinSpeedButton2"));
    EXPECT_THAT(listed(), ElementsAre("A.BSKN", "b.bskn", "c.bskn"));
    EXPECT_EQ(page->selectedRow(), -1) << "Refresh clears the selection";
    clickNow(named(L"bsSkinSpeedButton1"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "There is no skin installed or no skin is selected !");
    EXPECT_TRUE(messages.shown[0].skinned);
    EXPECT_EQ(stored("Settings", "CompressedSkinDir"), "");

    EXPECT_EQ(textOf(named(L"gb3")), "Choose Skin");
    EXPECT_EQ(win32::objectName(GetParent(named(L"TextFader1"))), L"bsSkinPanel4");
    EXPECT_EQ(win32::objectName(GetParent(named(L"TextFader2"))), L"bsSkinPanel5");
}

TEST_F(SkinPage, SelectAppliesTheSkinAndStoresIt) {
    skinFolder.write("Midnight.bskn", readBytes(packedSkin("Midnight.bskn")));
    skinFolder.write("Broken.bskn", "not a skin at all");
    makePage();
    ASSERT_THAT(listed(), ElementsAre("Broken.bskn", "Midnight.bskn"));

    pickRow(0);
    clickNow(named(L"bsSkinSpeedButton1"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "\"" + skinFolder.path() + "\\Broken.bskn\" is not a skin file");
    EXPECT_EQ(stored("Settings", "CompressedSkin"), "") << "no choice that fails at every start";
    EXPECT_EQ(desktop.look.skin().name, "Derode");

    pickRow(1);
    clickNow(named(L"bsSkinSpeedButton1"));
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(desktop.look.skin().name, "Midnight");
    window.commands().run(MenuCommand::ShowSkinChanger);
    pumpFor(100);
    HWND shown = named(L"sknchanger");
    EXPECT_TRUE(pumpUntil([&] { return shownAt(shown, 4, 100) == RGB(43, 48, 55); }))
        << "the page in the skin: " << std::hex << shownAt(shown, 4, 100);
    EXPECT_EQ(stored("Settings", "CompressedSkin"), skinFolder.path() + "\\Midnight.bskn");
    EXPECT_EQ(stored("Settings", "CompressedSkinDir"), skinFolder.path() + "\\");
}

} // namespace
} // namespace kelvane::testing
