#pragma once

#include <stdexcept>
#include <string>

namespace kelvane {

class AlertSettings;
class AutostartPort;
class FileSystemPort;
struct FontChoice;
struct Trigger;
class GeneralSettings;
class IniFile;
class LabelEffectSink;
class MessageBoxPort;
class Scheduler;
class SkinLoader;
class WindowGeometry;

// The messages of the settings file, exactly as the user sees them.
inline constexpr const char* kLoadFailedMessage =
    "An Error has occured while loading ini file. Recreated.\r       "
    "Sorry... All settings have been lost.";
inline constexpr const char* kSaveSettingsWriteMessage =
    "Error writeing ini file. Remove the Read Only attribute !";
inline constexpr const char* kWriteMessage =
    "Error writeing ini file. Remove Read Only attribute !";
// "Save font settings" with a depth that is no number: nothing is written, since the next
// start could not load it.
inline constexpr const char* kDepthNotANumberMessage =
    "The depth must be a whole number from 0 to 7. The font settings have not been saved.";

// The name of the start-with-login entry: always the stopped title, so that a removal
// finds what any earlier addition wrote.
inline constexpr const char* kAutostartName = "KLV - Timer Stopped";

// The settings folder (chooseSettingsFolder: beside the executable, or the user's own)
// followed by "settings.ini". The folder may or may not end in a separator ("/" or "\").
std::string settingsPath(const std::string& folder);

// A value of the settings file that must parse and does not: it fails the load.
class SettingsLoadError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every operation that moves settings between `settings.ini` and the main
// window's controls, and the start-with-login entry. The controls are the only in-memory
// copy; each operation opens its own settings object and lets it go. Failures are shown
// in the skinned box (MessageBoxPort::skinnedMessage) with the fixed texts above.
class SettingsFile final {
public:
    // What the operations work on; all of it outlives the SettingsFile.
    struct Parts {
        FileSystemPort& files;
        MessageBoxPort& messages;
        AutostartPort& autostart;
        Scheduler& scheduler;       // hours, minutes, the action radios, SchedulerState
        AlertSettings& alerts;      // the Alerts page
        GeneralSettings& general;   // the General Settings page's check boxes
        WindowGeometry& window;     // the main window
        SkinLoader& skins;          // the skin engine
        LabelEffectSink& labels;    // the large effect labels
        Trigger* trigger = nullptr; // when to act, in its own section; none: left alone
    };

    // `folder`: the folder of settings.ini; `executablePath`: the running executable's full
    // name, as the start-with-login entry runs it.
    SettingsFile(const Parts& parts, const std::string& folder, std::string executablePath);
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    const std::string& path() const { return m_path; }

    // The settings steps of the main window's creation, in order: saveSettings if no file
    // exists, loadSettings, the two-digit time display, restoreWindowPosition.
    void loadAtStartup();

    // Writes every setting from the controls, the Font defaults and the version. A refused
    // write shows kSaveSettingsWriteMessage and ends it (earlier writes stay). False then.
    bool saveSettings();

    // Reads the file into the controls and SchedulerState, then loadFonts. A time or Font
    // value that does not parse ends it: kLoadFailedMessage, then the file is rewritten by
    // saveSettings (a time field that holds no number is stored as 0 hours and 5
    // minutes, so the next start loads cleanly). A saved skin that cannot be loaded is
    // passed over: the skin in use stays and nothing is rewritten. False after a failure.
    bool loadSettings();

    // Reads section Font into the labels, step by step; throws SettingsLoadError for a
    // colour or depth that does not parse (the earlier steps stay applied).
    void loadFonts();

    // "Save Settings" on the Alerts page: the alert keys only. "Save this action as
    // default": `Action`. "Save this time as default": `Hour` and `Minute`. A refused write
    // shows kWriteMessage; false then.
    bool saveAlertSettings();
    bool saveDefaultAction();
    bool saveDefaultTime();

    // "Save font settings": writes the page's five values to section Font in their order, then
    // loadFonts, so that every label takes them. A depth that is not a whole number is
    // refused with kDepthNotANumberMessage before anything is written. A refused write, or a
    // loadFonts that fails, shows kWriteMessage (earlier writes and label steps stay).
    // False after a refusal or failure.
    bool saveFontSettings(const FontChoice& page);
    // "Load default settings": the Font defaults, then loadFonts; failures as above. The
    // page keeps what it shows.
    bool loadDefaultFonts();
    // "Select" on the Skin Changer: CompressedSkin = `skinFile` (a full name) and
    // CompressedSkinDir = its folder with the trailing separator, both in Settings, in this
    // order. A refused write throws IniWriteError ("Unable to write to <path>"); a write made
    // before it stays.
    void saveSkinChoice(const std::string& skinFile);

    // "Save All Settings": saveSettings, then loadSettings.
    void saveAllSettings();

    // Applies `Pos` when StartUp/SavedPos is true and the stored size is not empty.
    void restoreWindowPosition();

    // The settings step of the main window's close: setAutostart with StartUp/AutoStart
    // (missing counts as true). An entry that cannot be written throws std::runtime_error
    // (for the application's general error report).
    void syncAutostartAtClose();

    // Adds (true) or removes (false) the start-with-login entry kAutostartName.
    void setAutostart(bool add);

private:
    void loadOrThrow();
    void writeAlertKeys(IniFile& ini);
    void writeEverything(IniFile& ini, bool repairTime);
    bool writeFontsAndLoad(const FontChoice& values);
    bool saveShowing(bool repairTime);

    Parts m_parts;
    std::string m_path;
    std::string m_executablePath;
};

} // namespace kelvane
