#include "FontSettings.h"
#include "IniFile.h"
#include "PosixFileSystem.h"
#include "SettingsFixture.h"
#include "TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gmock/gmock.h>
#include <memory>
#include <optional>
#include <regex>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace fs = std::filesystem;

const std::string kFirstStartFile = "[Settings]\r\n"
                                    "Alert=visual\r\n"
                                    "WarnBefore=20\r\n"
                                    "[CheckBoxes]\r\n"
                                    "WarnMe=1\r\n"
                                    "AutoStart=0\r\n"
                                    "SavePos=0\r\n"
                                    "TrayWhenMinimized=0\r\n"
                                    "TimeUsed=1\r\n"
                                    "[StartUp]\r\n"
                                    "AutoStart=0\r\n"
                                    "SavedPos=0\r\n"
                                    "TrayWhenMinimized=0\r\n"
                                    "[TimeUsed]\r\n"
                                    "Hour=0\r\n"
                                    "Minute=5\r\n"
                                    "[Font]\r\n"
                                    "EffectType=Shadow\r\n"
                                    "Color=clBlack\r\n"
                                    "NearColor=clBlack\r\n"
                                    "FarColor=clBlack\r\n"
                                    "Depth=2\r\n"
                                    "[Version]\r\n"
                                    "CurVersion=0.8\r\n";

// A file in which every key differs from the first-start values.
const std::string kFullFile = "[Settings]\r\n"
                              "Alert=voice\r\n"
                              "AlertWAV=/snd/bell.wav\r\n"
                              "WarnBefore=30\r\n"
                              "CompressedSkin=/skins/Blue.bskn\r\n"
                              "CompressedSkinDir=/skins/\r\n"
                              "[CheckBoxes]\r\n"
                              "WarnMe=1\r\n"
                              "AutoStart=1\r\n"
                              "SavePos=1\r\n"
                              "TrayWhenMinimized=0\r\n"
                              "TimeUsed=1\r\n"
                              "Action=3\r\n"
                              "[StartUp]\r\n"
                              "AutoStart=1\r\n"
                              "SavedPos=1\r\n"
                              "TrayWhenMinimized=0\r\n"
                              "[Pos]\r\n"
                              "Left=10\r\n"
                              "Top=20\r\n"
                              "Width=300\r\n"
                              "Height=200\r\n"
                              "[TimeUsed]\r\n"
                              "Hour=2\r\n"
                              "Minute=15\r\n"
                              "[Font]\r\n"
                              "EffectType=Extrude\r\n"
                              "Color=clRed\r\n"
                              "NearColor=clYellow\r\n"
                              "FarColor=clMaroon\r\n"
                              "Depth=5\r\n"
                              "[Version]\r\n"
                              "CurVersion=0.8\r\n";

// The file with the line of `key` (in the section named by `section`) replaced by `line`,
// or removed when `line` is empty.
std::string withLine(std::string file, const std::string& section, const std::string& key,
                     const std::string& line) {
    const auto start = file.find("[" + section + "]\r\n");
    const auto at = file.find("\r\n" + key + "=", start);
    const auto from = at + 2;
    const auto to = file.find("\r\n", from) + 2;
    return file.replace(from, to - from, line.empty() ? "" : line + "\r\n");
}

std::string withoutSection(std::string file, const std::string& section) {
    const auto from = file.find("[" + section + "]\r\n");
    const auto next = file.find("\r\n[", from);
    return file.erase(from, next == std::string::npos ? std::string::npos : next + 2 - from);
}

// Every section and key name in lower case; the values as they were.
std::string namesInLowerCase(const std::string& file) {
    std::string out;
    bool inName = true;
    for (const char c : file) {
        if (c == '\n')
            inName = true;
        else if (c == '=')
            inName = false;
        out += inName ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : c;
    }
    return out;
}

class SettingsOnDisk : public ::testing::Test {
protected:
    SettingsOnDisk() { restart(); }

    // A new process: a fresh window around the same directory.
    SettingsParts& restart(bool withTrigger = false) {
        parts = std::make_unique<SettingsParts>(files, dir.str(), withTrigger);
        return *parts;
    }
    std::string path() const { return dir.file("settings.ini"); }
    std::string stored() const { return readBytes(path()); }
    void store(const std::string& text) const { writeBytes(path(), text); }
    std::string value(const char* section, const char* key) {
        return IniFile(files, path()).readString(section, key, "<missing>");
    }

    TempDir dir;
    PosixFileSystem files;
    std::unique_ptr<SettingsParts> parts;
};

TEST_F(SettingsOnDisk, FirstStartWritesExactlyTheInitialTableThenLoadsIt) {
    parts->settings.loadAtStartup();
    EXPECT_EQ(stored(), kFirstStartFile);
    const auto mode = fs::status(path()).permissions();
    EXPECT_EQ(mode & fs::perms::owner_write, fs::perms::owner_write);
    EXPECT_THAT(parts->messageTexts(), IsEmpty());
    EXPECT_EQ(parts->scheduler.checkedAction(), PowerAction::ShutDown);
    EXPECT_EQ(parts->scheduler.hoursEdit().text(), "00");
    EXPECT_EQ(parts->scheduler.minutesEdit().text(), "05");
    EXPECT_EQ(parts->alerts.kind(), AlertKind::Visual);
    EXPECT_EQ(parts->alerts.leadTime().text(), "20");
    EXPECT_TRUE(parts->alerts.warningEnabled());
    EXPECT_FALSE(parts->general.autoStart());
    EXPECT_FALSE(parts->general.savePosition());
    EXPECT_FALSE(parts->general.trayWhenMinimized());
    EXPECT_THAT(parts->minimizeToTray, ElementsAre(false));
    EXPECT_THAT(parts->window.placed, IsEmpty());
    EXPECT_THAT(parts->skins.loads, IsEmpty());
    EXPECT_THAT(parts->labels.steps, ElementsAre("effect", "color", "near", "far", "depth"));
    EXPECT_EQ(parts->labels.shown.effectType, EffectType::Shadow);
    EXPECT_EQ(parts->labels.shown.color, 0u);
    EXPECT_EQ(parts->labels.shown.depth, 2);
}

class FullLoad : public SettingsOnDisk, public ::testing::WithParamInterface<bool> {};

TEST_P(FullLoad, EverySettingReachesItsControlInAnyLetterCaseOfTheNames) {
    store(GetParam() ? namesInLowerCase(kFullFile) : kFullFile);
    parts->settings.loadAtStartup();
    EXPECT_THAT(parts->messageTexts(), IsEmpty());
    EXPECT_THAT(parts->skins.loads, ElementsAre("/skins/Blue.bskn"));
    EXPECT_TRUE(parts->general.autoStart());
    EXPECT_TRUE(parts->general.savePosition());
    EXPECT_FALSE(parts->general.trayWhenMinimized());
    EXPECT_THAT(parts->minimizeToTray, ElementsAre(false));
    EXPECT_EQ(parts->scheduler.hoursEdit().text(), "02");
    EXPECT_EQ(parts->scheduler.minutesEdit().text(), "15");
    EXPECT_EQ(parts->scheduler.state().hoursLeft, 2);
    EXPECT_EQ(parts->scheduler.state().minutesLeft, 15);
    EXPECT_EQ(parts->scheduler.state().secondsLeft, 0);
    EXPECT_EQ(parts->scheduler.state().running, 0);
    EXPECT_EQ(parts->alerts.kind(), AlertKind::Voice);
    EXPECT_EQ(parts->alerts.audioFile(), "/snd/bell.wav");
    EXPECT_EQ(parts->alerts.leadTime().text(), "30");
    EXPECT_TRUE(parts->alerts.warningEnabled());
    EXPECT_EQ(parts->scheduler.checkedAction(), PowerAction::LogOff);
    EXPECT_EQ(parts->scheduler.actionWord(), "logoff");
    EXPECT_EQ(parts->scheduler.actionCaption(), "Logoff");
    EXPECT_EQ(parts->labels.shown.effectType, EffectType::Extrude);
    EXPECT_EQ(parts->labels.shown.color, 0x0000FFu);
    EXPECT_EQ(parts->labels.shown.nearColor, 0x00FFFFu);
    EXPECT_EQ(parts->labels.shown.farColor, 0x000080u);
    EXPECT_EQ(parts->labels.shown.depth, 5);
    EXPECT_THAT(parts->window.placed, ElementsAre(WindowRect{10, 20, 300, 200}));
}

INSTANTIATE_TEST_SUITE_P(Spelling, FullLoad, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? std::string("LowerCase") : "AsWritten";
                         });

TEST_F(SettingsOnDisk, MissingKeysCheckTheThreeBoxesAndSelectNothing) {
    store("[TimeUsed]\r\nHour=1\r\nMinute=0\r\n[Font]\r\nColor=0\r\nNearColor=0\r\n"
          "FarColor=0\r\nDepth=1\r\n");
    parts->alerts.setKind(AlertKind::Audio);
    parts->scheduler.checkAction(PowerAction::Reboot);
    EXPECT_TRUE(parts->settings.loadSettings());
    EXPECT_TRUE(parts->general.autoStart());
    EXPECT_TRUE(parts->general.savePosition());
    EXPECT_TRUE(parts->general.trayWhenMinimized());
    EXPECT_THAT(parts->minimizeToTray, ElementsAre(true));
    EXPECT_EQ(parts->alerts.kind(), AlertKind::Audio);
    EXPECT_FALSE(parts->alerts.warningEnabled());
    EXPECT_EQ(parts->alerts.leadTime().text(), "");
    EXPECT_EQ(parts->scheduler.checkedAction(), PowerAction::Reboot);
    EXPECT_EQ(parts->labels.shown.effectType, EffectType::Shadow);
    EXPECT_THAT(parts->labels.steps, ElementsAre("color", "near", "far", "depth"));
}

struct FailureCase {
    const char* name;
    std::string file;
    std::vector<std::string> labelSteps; // applied before the failure
};

class LoadFailure : public SettingsOnDisk, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoadFailure, ShowsTheMessageRewritesTheFileAndTheNextStartIsClean) {
    store(GetParam().file);
    parts->settings.loadAtStartup();
    EXPECT_THAT(parts->messageTexts(), ElementsAre(kLoadFailedMessage));
    EXPECT_EQ(parts->messages.shown[0].type, MessageType::Information);
    EXPECT_EQ(parts->labels.steps, GetParam().labelSteps);
    // The rewrite keeps the keys saveSettings does not write.
    EXPECT_EQ(value("Settings", "CompressedSkin"), "/skins/Blue.bskn");
    EXPECT_EQ(value("Settings", "CompressedSkinDir"), "/skins/");
    EXPECT_EQ(value("Font", "Depth"), "2");
    EXPECT_EQ(value("Font", "Color"), "clBlack");
    EXPECT_EQ(value("Version", "CurVersion"), "0.8");

    // Settings saved since survive the next start.
    parts->alerts.setKind(AlertKind::Audio);
    ASSERT_TRUE(parts->settings.saveAlertSettings());
    auto& next = restart();
    next.settings.loadAtStartup();
    EXPECT_THAT(next.messageTexts(), IsEmpty());
    EXPECT_EQ(next.alerts.kind(), AlertKind::Audio);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LoadFailure,
    ::testing::Values(
        FailureCase{"NoTimeUsedSection", withoutSection(kFullFile, "TimeUsed"), {}},
        FailureCase{"HourNotANumber", withLine(kFullFile, "TimeUsed", "Hour", "Hour=two"), {}},
        FailureCase{"MinuteNotANumber", withLine(kFullFile, "TimeUsed", "Minute", "Minute=x"), {}},
        FailureCase{"NoFontSection", withoutSection(kFullFile, "Font"), {}},
        FailureCase{
            "ColorWithoutPrefix", withLine(kFullFile, "Font", "Color", "Color=Red"), {"effect"}},
        FailureCase{"NearColorEmpty",
                    withLine(kFullFile, "Font", "NearColor", "NearColor="),
                    {"effect", "color"}},
        FailureCase{"DepthNotANumber",
                    withLine(kFullFile, "Font", "Depth", "Depth=deep"),
                    {"effect", "color", "near", "far"}}),
    [](const ::testing::TestParamInfo<FailureCase>& param) {
        return std::string(param.param.name);
    });

TEST_F(SettingsOnDisk, AFailedLoadKeepsWhatItLoadedAndRewritesFromTheControls) {
    store(withLine(kFullFile, "TimeUsed", "Hour", "Hour=abc"));
    EXPECT_FALSE(parts->settings.loadSettings());
    // Loaded before the failing step.
    EXPECT_TRUE(parts->general.autoStart());
    EXPECT_THAT(parts->skins.loads, ElementsAre("/skins/Blue.bskn"));
    // Not reached: the controls keep what they had, and that is what is written.
    EXPECT_EQ(parts->alerts.kind(), AlertKind::Visual);
    EXPECT_EQ(parts->scheduler.checkedAction(), PowerAction::ShutDown);
    EXPECT_EQ(value("Settings", "Alert"), "visual");
    EXPECT_EQ(value("CheckBoxes", "Action"), "3");
    EXPECT_EQ(value("Settings", "AlertWAV"), "/snd/bell.wav");
    // The bad time is not carried forward: the initial time is stored instead.
    EXPECT_EQ(value("TimeUsed", "Hour"), "0");
    EXPECT_EQ(value("TimeUsed", "Minute"), "15");
}

TEST_F(SettingsOnDisk, ASkinThatCannotBeLoadedNeitherFailsNorRewritesAnything) {
    for (const auto outcome : {RecordingSkins::Outcome::Fails, RecordingSkins::Outcome::Throws}) {
        store(kFullFile);
        auto& started = restart();
        started.skins.outcome = outcome;
        started.settings.loadAtStartup();
        EXPECT_THAT(started.messageTexts(), IsEmpty());
        EXPECT_EQ(stored(), kFullFile);
        EXPECT_EQ(started.scheduler.checkedAction(), PowerAction::LogOff);
        EXPECT_EQ(started.labels.shown.depth, 5);
    }
}

TEST_F(SettingsOnDisk, TheSkinIsLoadedOnlyWhenItsDirectoryIsStored) {
    store(withLine(kFullFile, "Settings", "CompressedSkinDir", "CompressedSkinDir="));
    parts->settings.loadSettings();
    EXPECT_THAT(parts->skins.loads, IsEmpty());
    store(withLine(kFullFile, "Settings", "CompressedSkin", ""));
    EXPECT_TRUE(parts->settings.loadSettings());
    EXPECT_THAT(parts->skins.loads, IsEmpty());
}

struct WarnCase {
    const char* name;
    const char* line; // nullptr: no WarnMe line
    bool checked;
};

class WarnMe : public SettingsOnDisk, public ::testing::WithParamInterface<WarnCase> {};

TEST_P(WarnMe, ChecksWarnOnANonZeroIntegerAndAppliesTheAlertKeysAlways) {
    store(withLine(kFullFile, "CheckBoxes", "WarnMe", GetParam().line ? GetParam().line : ""));
    parts->alerts.setWarningEnabled(!GetParam().checked);
    parts->settings.loadSettings();
    EXPECT_EQ(parts->alerts.warningEnabled(), GetParam().checked);
    EXPECT_EQ(parts->alerts.kind(), AlertKind::Voice);
    EXPECT_EQ(parts->alerts.leadTime().text(), "30");
    EXPECT_EQ(parts->alerts.audioFile(), "/snd/bell.wav");
}

INSTANTIATE_TEST_SUITE_P(
    Values, WarnMe,
    ::testing::Values(WarnCase{"Missing", nullptr, false}, WarnCase{"Zero", "WarnMe=0", false},
                      WarnCase{"Word", "WarnMe=yes", false}, WarnCase{"One", "WarnMe=1", true},
                      WarnCase{"Seven", "WarnMe=7", true}, WarnCase{"Negative", "WarnMe=-1", true},
                      WarnCase{"Hex", "warnme=$10", true}),
    [](const ::testing::TestParamInfo<WarnCase>& param) { return std::string(param.param.name); });

struct ActionCase {
    const char* name;
    const char* stored;
    std::optional<PowerAction> selected;
};

class ActionLoad : public SettingsOnDisk, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ActionLoad, SelectsOnlyTheExactDigit) {
    store(withLine(kFullFile, "CheckBoxes", "Action", std::string("Action=") + GetParam().stored));
    parts->scheduler.checkAction(PowerAction::Reboot);
    parts->settings.loadSettings();
    EXPECT_EQ(parts->scheduler.checkedAction(), GetParam().selected.value_or(PowerAction::Reboot));
    EXPECT_EQ(parts->scheduler.actionWord(), actionRow(parts->scheduler.checkedAction()).word);
}

INSTANTIATE_TEST_SUITE_P(Values, ActionLoad,
                         ::testing::Values(ActionCase{"One", "1", PowerAction::ShutDown},
                                           ActionCase{"Two", "2", PowerAction::Reboot},
                                           ActionCase{"Three", "3", PowerAction::LogOff},
                                           ActionCase{"Four", "4", PowerAction::StandBy},
                                           ActionCase{"LeadingZero", "04", std::nullopt},
                                           ActionCase{"Five", "5", PowerAction::Hibernate},
                                           ActionCase{"Six", "6", PowerAction::Lock},
                                           ActionCase{"Seven", "7", std::nullopt},
                                           ActionCase{"Empty", "", std::nullopt}),
                         [](const ::testing::TestParamInfo<ActionCase>& param) {
                             return std::string(param.param.name);
                         });

// A file of the program as it was has no [When]: it counts down, as it always did; the trigger
// chosen is written beside the rest and read back, and the rest reads as before.
TEST_F(SettingsOnDisk, TheTriggerHasASectionOfItsOwnAndAFileWithoutItCountsDown) {
    store(kFullFile);
    restart(true).trigger.kind = TriggerKind::WhenAway;
    parts->settings.loadSettings();
    EXPECT_EQ(parts->trigger.kind, TriggerKind::AfterTime);

    parts->trigger.kind = TriggerKind::WhenQuiet;
    parts->trigger.quiet.cpuPercent = 5;
    parts->trigger.quiet.minutes = 10;
    ASSERT_TRUE(parts->settings.saveSettings());
    EXPECT_EQ(value("When", "Trigger"), "quiet");
    EXPECT_EQ(value("When", "QuietCPU"), "5%");
    const Trigger saved = parts->trigger;

    restart(true).settings.loadSettings();
    EXPECT_EQ(parts->trigger, saved);
    restart().settings.loadSettings();
    EXPECT_THAT(parts->messageTexts(), IsEmpty()) << "a reader without triggers loads it as before";
}

TEST_F(SettingsOnDisk, AlertWordsCountLetterCase) {
    store(withLine(kFullFile, "Settings", "Alert", "Alert=Voice"));
    parts->settings.loadSettings();
    EXPECT_EQ(parts->alerts.kind(), AlertKind::Visual);
}

TEST_F(SettingsOnDisk, SaveThisActionWritesItsNumberAndStandbyReachesTheSameSection) {
    store(kFirstStartFile);
    const std::pair<PowerAction, const char*> rows[] = {
        {PowerAction::Reboot, "2"},    {PowerAction::LogOff, "3"}, {PowerAction::StandBy, "4"},
        {PowerAction::Hibernate, "5"}, {PowerAction::Lock, "6"},   {PowerAction::ShutDown, "1"}};
    for (const auto& [action, number] : rows) {
        parts->scheduler.checkAction(action);
        ASSERT_TRUE(parts->settings.saveDefaultAction());
        EXPECT_EQ(value("CheckBoxes", "Action"), number);
    }
    std::string expected = kFirstStartFile;
    expected.insert(expected.find("[StartUp]"), "Action=1\r\n");
    EXPECT_EQ(stored(), expected);
}

TEST_F(SettingsOnDisk, SaveThisTimeWritesTheTwoTextsOnly) {
    store(kFirstStartFile);
    parts->scheduler.hoursEdit().setValue(3);
    parts->scheduler.minutesEdit().setValue(7);
    ASSERT_TRUE(parts->settings.saveDefaultTime());
    std::string expected = kFirstStartFile;
    expected.replace(expected.find("Hour=0"), 6, "Hour=03");
    expected.replace(expected.find("Minute=5"), 8, "Minute=07");
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(parts->scheduler.state().running, 0);
}

TEST_F(SettingsOnDisk, SaveSettingsOfTheAlertsPageWritesTheAlertKeysOnly) {
    store(kFirstStartFile);
    parts->alerts.setKind(AlertKind::VisualAndAudio);
    parts->alerts.setAudioFile("/snd/a b.wav");
    parts->alerts.leadTime().setText("45");
    parts->general.setAutoStart(true);
    ASSERT_TRUE(parts->settings.saveAlertSettings());
    std::string expected = kFirstStartFile;
    expected.replace(expected.find("Alert=visual\r\nWarnBefore=20"), 27,
                     "Alert=visualandaudio\r\nWarnBefore=45\r\nAlertWAV=/snd/a b.wav");
    EXPECT_EQ(stored(), expected);
}

TEST_F(SettingsOnDisk, AClearedWavPathLeavesTheOldOneStoredAndLoaded) {
    store(kFullFile);
    parts->settings.loadAtStartup();
    parts->alerts.setAudioFile("");
    parts->settings.saveAllSettings();
    EXPECT_EQ(value("Settings", "AlertWAV"), "/snd/bell.wav");
    EXPECT_EQ(parts->alerts.audioFile(), "/snd/bell.wav");
}

TEST_F(SettingsOnDisk, AnUncheckedWarnWritesWarnMeZeroAndNoAlertKeyWithEitherButton) {
    store(kFullFile);
    parts->settings.loadAtStartup();
    parts->alerts.setWarningEnabled(false);
    parts->alerts.setKind(AlertKind::Audio);
    parts->alerts.leadTime().setText("5");
    ASSERT_TRUE(parts->settings.saveAlertSettings());
    EXPECT_EQ(stored(), withLine(kFullFile, "CheckBoxes", "WarnMe", "WarnMe=0"));
    parts->settings.saveAllSettings();
    EXPECT_EQ(value("CheckBoxes", "WarnMe"), "0");
    EXPECT_EQ(value("Settings", "Alert"), "voice");
    EXPECT_EQ(value("Settings", "WarnBefore"), "30");
    // The reload brought the stored alert back into the controls.
    EXPECT_EQ(parts->alerts.kind(), AlertKind::Voice);
    EXPECT_FALSE(parts->alerts.warningEnabled());
}

TEST_F(SettingsOnDisk, SaveAllStoresTheWindowRectangleAndTheNextStartPlacesIt) {
    parts->settings.loadAtStartup();
    parts->general.setSavePosition(true);
    parts->window.rect = WindowRect{-8, 40, 640, 480};
    parts->settings.saveAllSettings();
    EXPECT_EQ(value("Pos", "Left"), "-8");
    EXPECT_EQ(value("Pos", "Height"), "480");
    EXPECT_EQ(value("StartUp", "SavedPos"), "1");
    EXPECT_EQ(value("CheckBoxes", "SavePos"), "1");
    auto& next = restart();
    next.settings.loadAtStartup();
    EXPECT_THAT(next.window.placed, ElementsAre(WindowRect{-8, 40, 640, 480}));

    // Unchecked: the flags go to 0 and Pos stays as it was, unused.
    next.general.setSavePosition(false);
    next.window.rect = WindowRect{1, 1, 1, 1};
    next.settings.saveSettings();
    EXPECT_EQ(value("Pos", "Left"), "-8");
    auto& third = restart();
    third.settings.loadAtStartup();
    EXPECT_THAT(third.window.placed, IsEmpty());
}

// Wayland: the compositor places the window and tells nobody where (the frame reads 0,0).
TEST_F(SettingsOnDisk, WhereThePlatformKeepsThePlaceToItselfTheStoredPlaceStaysAndIsNotApplied) {
    store("[StartUp]\r\nSavedPos=1\r\n[CheckBoxes]\r\nSavePos=1\r\n[Pos]\r\nLeft=300\r\n"
          "Top=200\r\nWidth=480\r\nHeight=264\r\n");
    parts->window.placeKnown = false;
    parts->settings.loadAtStartup();
    EXPECT_THAT(parts->window.placed, IsEmpty());
    parts->window.rect = WindowRect{0, 0, 480, 264};
    parts->settings.saveAllSettings();
    EXPECT_EQ(value("Pos", "Left"), "300");
    EXPECT_EQ(value("Pos", "Top"), "200");
    EXPECT_EQ(value("Pos", "Width"), "480");
    EXPECT_EQ(value("StartUp", "SavedPos"), "1");
}

struct PosCase {
    const char* name;
    const char* file;
};

class UnplacedWindow : public SettingsOnDisk, public ::testing::WithParamInterface<PosCase> {};

TEST_P(UnplacedWindow, StaysWhereThePlatformPutIt) {
    store(GetParam().file);
    parts->settings.restoreWindowPosition();
    EXPECT_THAT(parts->window.placed, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnplacedWindow,
    ::testing::Values(
        PosCase{"ZeroWidth", "[StartUp]\r\nSavedPos=1\r\n[Pos]\r\nLeft=5\r\nTop=5\r\nWidth=0\r\n"
                             "Height=200\r\n"},
        PosCase{"NegativeHeight", "[Pos]\r\nLeft=5\r\nTop=5\r\nWidth=10\r\nHeight=-2\r\n"},
        PosCase{"NoPosAndNoSavedPos", "[StartUp]\r\nAutoStart=1\r\n"},
        PosCase{
            "SavedPosOff",
            "[StartUp]\r\nSavedPos=0\r\n[Pos]\r\nLeft=5\r\nTop=5\r\nWidth=10\r\nHeight=10\r\n"}),
    [](const ::testing::TestParamInfo<PosCase>& param) { return std::string(param.param.name); });

TEST_F(SettingsOnDisk, AStoredSizeWithoutSavedPosIsApplied) {
    store("[Pos]\r\nWidth=10\r\nHeight=12\r\n");
    parts->settings.restoreWindowPosition();
    EXPECT_THAT(parts->window.placed, ElementsAre(WindowRect{0, 0, 10, 12}));
}

TEST_F(SettingsOnDisk, SaveAllResetsTheLabelsAndReloadsTheTimeWhileACountdownRuns) {
    store(kFullFile);
    parts->settings.loadAtStartup();
    parts->scheduler.startCountdown(StartFrom::Button);
    for (int i = 0; i < 70; ++i)
        parts->scheduler.tick();
    parts->labels.steps.clear();
    parts->settings.saveAllSettings();
    EXPECT_EQ(parts->labels.shown.effectType, EffectType::Shadow);
    EXPECT_EQ(parts->labels.shown.color, 0u);
    EXPECT_EQ(parts->labels.shown.farColor, 0u);
    EXPECT_EQ(parts->labels.shown.depth, 2);
    EXPECT_EQ(parts->scheduler.state().hoursLeft, 2);
    EXPECT_EQ(parts->scheduler.state().minutesLeft, 15);
    EXPECT_EQ(parts->scheduler.state().secondsLeft, 0);
    EXPECT_EQ(parts->scheduler.state().running, 1);
}

struct FontLoadCase {
    const char* name;
    const char* font; // the lines of section Font
    LabelEffect shown;
    std::vector<std::string> steps;
};

class FontLoad : public SettingsOnDisk, public ::testing::WithParamInterface<FontLoadCase> {};

// The labels start from Extrude, blue, depth 3, as a look loaded earlier.
TEST_P(FontLoad, AppliesWhatReadsAndLeavesTheRest) {
    store(std::string("[Font]\r\n") + GetParam().font);
    parts->labels.shown = {EffectType::Extrude, 0xFF0000, 0, 0, 3};
    parts->settings.loadFonts();
    EXPECT_EQ(parts->labels.steps, GetParam().steps);
    const LabelEffect& shown = parts->labels.shown;
    const LabelEffect& expected = GetParam().shown;
    EXPECT_EQ(shown.effectType, expected.effectType);
    EXPECT_EQ(shown.color, expected.color);
    EXPECT_EQ(shown.nearColor, expected.nearColor);
    EXPECT_EQ(shown.farColor, expected.farColor);
    EXPECT_EQ(shown.depth, expected.depth);
}

const std::vector<std::string> kAllSteps{"effect", "color", "near", "far", "depth"};
const std::vector<std::string> kAllButEffect{"color", "near", "far", "depth"};

INSTANTIATE_TEST_SUITE_P(
    Values, FontLoad,
    ::testing::Values(
        FontLoadCase{"ShadowInLowerCaseKeepsTheEffect",
                     "EffectType=shadow\r\nColor=clRed\r\nNearColor=0\r\nFarColor=0\r\n"
                     "Depth=2\r\n",
                     {EffectType::Extrude, 0x0000FF, 0, 0, 2},
                     kAllButEffect},
        FontLoadCase{"IdentifierInCapitalsNumberAndHexadecimal",
                     "EffectType=None\r\nColor=CLRED\r\nNearColor=255\r\nFarColor=$FF\r\n"
                     "Depth=0\r\n",
                     {EffectType::None, 0x0000FF, 0x0000FF, 0x0000FF, 0},
                     kAllSteps},
        FontLoadCase{"NegativeDepthKeepsTheDepth",
                     "EffectType=Extrude\r\nColor=0\r\nNearColor=0\r\nFarColor=0\r\n"
                     "Depth=-4\r\n",
                     {EffectType::Extrude, 0, 0, 0, 3},
                     {"effect", "color", "near", "far"}},
        FontLoadCase{"DepthBeyondTheEditsRange",
                     "EffectType=Extrude\r\nColor=0\r\nNearColor=0\r\nFarColor=0\r\n"
                     "Depth=12\r\n",
                     {EffectType::Extrude, 0, 0, 0, 12},
                     kAllSteps},
        FontLoadCase{"LargestDepth",
                     "EffectType=Extrude\r\nColor=0\r\nNearColor=0\r\nFarColor=0\r\n"
                     "Depth=2147483647\r\n",
                     {EffectType::Extrude, 0, 0, 0, 2147483647},
                     kAllSteps}),
    [](const ::testing::TestParamInfo<FontLoadCase>& param) {
        return std::string(param.param.name);
    });

TEST_F(SettingsOnDisk, ADepthBeyondIntFailsTheLoad) {
    store(withLine(kFullFile, "Font", "Depth", "Depth=2147483648"));
    EXPECT_THROW(parts->settings.loadFonts(), SettingsLoadError);
    EXPECT_THAT(parts->labels.steps, ElementsAre("effect", "color", "near", "far"));
}

const FontChoice kExtrudeChoice{"Extrude", "clRed", "clYellow", "clMaroon", "5"};

TEST_F(SettingsOnDisk, SaveFontSettingsWritesThePageInOrderAndEveryLabelAndTheNextStartTakeIt) {
    store(withoutSection(kFirstStartFile, "Font"));
    EXPECT_TRUE(parts->settings.saveFontSettings(kExtrudeChoice));
    EXPECT_THAT(parts->messageTexts(), IsEmpty());
    EXPECT_EQ(stored(), withoutSection(kFirstStartFile, "Font") +
                            "[Font]\r\nEffectType=Extrude\r\nColor=clRed\r\n"
                            "NearColor=clYellow\r\nFarColor=clMaroon\r\nDepth=5\r\n");
    EXPECT_EQ(parts->labels.steps, kAllSteps);
    EXPECT_EQ(parts->labels.shown.effectType, EffectType::Extrude);
    EXPECT_EQ(parts->labels.shown.color, 0x0000FFu);
    EXPECT_EQ(parts->labels.shown.nearColor, 0x00FFFFu);
    EXPECT_EQ(parts->labels.shown.farColor, 0x000080u);
    EXPECT_EQ(parts->labels.shown.depth, 5);

    auto& next = restart();
    next.settings.loadAtStartup();
    EXPECT_THAT(next.messageTexts(), IsEmpty());
    EXPECT_EQ(next.labels.shown.effectType, EffectType::Extrude);
    EXPECT_EQ(next.labels.shown.depth, 5);
}

struct DepthText {
    const char* name;
    const char* text;
};

class DepthNotANumber : public SettingsOnDisk, public ::testing::WithParamInterface<DepthText> {};

// The file would otherwise hold a depth that fails the next start's load, which then throws
// every setting away.
TEST_P(DepthNotANumber, IsRefusedAndNothingIsWritten) {
    store(kFullFile);
    FontChoice choice = kExtrudeChoice;
    choice.depth = GetParam().text;
    EXPECT_FALSE(parts->settings.saveFontSettings(choice));
    EXPECT_THAT(parts->messageTexts(), ElementsAre(kDepthNotANumberMessage));
    EXPECT_EQ(parts->messages.shown[0].type, MessageType::Error);
    EXPECT_EQ(stored(), kFullFile);
    EXPECT_THAT(parts->labels.steps, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Texts, DepthNotANumber,
                         ::testing::Values(DepthText{"Empty", ""}, DepthText{"MinusAlone", "-"},
                                           DepthText{"MinusAfterADigit", "5-"}),
                         [](const ::testing::TestParamInfo<DepthText>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(SettingsOnDisk, LoadDefaultFontsWritesTheDefaultsAndGivesEveryLabelTheDefaultLook) {
    store(kFullFile);
    parts->settings.loadFonts();
    parts->labels.steps.clear();
    EXPECT_TRUE(parts->settings.loadDefaultFonts());
    EXPECT_THAT(parts->messageTexts(), IsEmpty());
    EXPECT_EQ(value("Font", "EffectType"), "Shadow");
    EXPECT_EQ(value("Font", "Color"), "clBlack");
    EXPECT_EQ(value("Font", "NearColor"), "clBlack");
    EXPECT_EQ(value("Font", "FarColor"), "clBlack");
    EXPECT_EQ(value("Font", "Depth"), "2");
    EXPECT_EQ(value("TimeUsed", "Hour"), "2");
    EXPECT_EQ(parts->labels.steps, kAllSteps);
    EXPECT_EQ(parts->labels.shown.effectType, EffectType::Shadow);
    EXPECT_EQ(parts->labels.shown.color, 0u);
    EXPECT_EQ(parts->labels.shown.farColor, 0u);
    EXPECT_EQ(parts->labels.shown.depth, 2);
}

struct CloseCase {
    const char* name;
    const char* file;
    const char* call;
};

class Close : public SettingsOnDisk, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(Close, BringsTheLoginEntryInLineWithTheStoredChoice) {
    store(GetParam().file);
    parts->settings.syncAutostartAtClose();
    EXPECT_THAT(parts->autostart.calls, ElementsAre(GetParam().call));
}

INSTANTIATE_TEST_SUITE_P(
    Values, Close,
    ::testing::Values(
        CloseCase{"On", "[StartUp]\r\nAutoStart=1\r\n", "add KLV - Timer Stopped"},
        CloseCase{"Off", "[StartUp]\r\nAutoStart=0\r\n", "remove KLV - Timer Stopped"},
        CloseCase{"Missing", "[CheckBoxes]\r\nAutoStart=0\r\n", "add KLV - Timer Stopped"},
        CloseCase{"NotANumber", "[StartUp]\r\nAutoStart=no\r\n", "add KLV - Timer Stopped"}),
    [](const ::testing::TestParamInfo<CloseCase>& param) { return std::string(param.param.name); });

TEST_F(SettingsOnDisk, CloseAddsTheExecutableAndLetsAWriteFailureThrough) {
    store("[StartUp]\r\nAutoStart=1\r\n");
    parts->settings.syncAutostartAtClose();
    EXPECT_EQ(parts->autostart.entries.at(kAutostartName), dir.str() + "/kelvane");
    parts->autostart.failWrites = true;
    EXPECT_THROW(parts->settings.syncAutostartAtClose(), std::runtime_error);
    EXPECT_EQ(stored(), "[StartUp]\r\nAutoStart=1\r\n");
}

TEST(SettingsPath, IsTheExecutableDirectoryAndTheFileName) {
    EXPECT_EQ(settingsPath("/opt/kelvane"), "/opt/kelvane/settings.ini");
    EXPECT_EQ(settingsPath("/opt/kelvane/"), "/opt/kelvane/settings.ini");
    EXPECT_EQ(settingsPath("C:\\Program Files\\KLV\\"), "C:\\Program Files\\KLV\\settings.ini");
}

// Refuses writes after `allowed` replacements, as a disk that fills up would.
class FillingFileSystem final : public FileSystemPort {
public:
    FillingFileSystem(FileSystemPort& disk, int allowed)
        : m_disk(disk)
        , m_allowed(allowed) {}
    bool exists(const std::string& path) override { return m_disk.exists(path); }
    ReadResult readFile(const std::string& path, std::size_t maxBytes) override {
        return m_disk.readFile(path, maxBytes);
    }
    std::string checkReplace(const std::string& path) override {
        return m_allowed > 0 ? m_disk.checkReplace(path) : "No space left on device";
    }
    std::string replaceFile(const std::string& path, const std::string& contents) override {
        if (m_allowed <= 0)
            return "No space left on device";
        --m_allowed;
        return m_disk.replaceFile(path, contents);
    }

private:
    FileSystemPort& m_disk;
    int m_allowed;
};

TEST_F(SettingsOnDisk, AFailedWriteEndsTheSaveAndKeepsTheEarlierWrites) {
    FillingFileSystem filling(files, 4);
    SettingsParts window(filling, dir.str());
    EXPECT_FALSE(window.settings.saveSettings());
    EXPECT_THAT(window.messageTexts(), ElementsAre(kSaveSettingsWriteMessage));
    EXPECT_EQ(window.messages.shown[0].type, MessageType::Error);
    EXPECT_EQ(stored(), "[Settings]\r\nAlert=visual\r\nWarnBefore=20\r\n[CheckBoxes]\r\n"
                        "WarnMe=1\r\n[StartUp]\r\nAutoStart=0\r\n");
}

} // namespace
} // namespace kelvane::testing
