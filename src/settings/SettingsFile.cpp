#include "SettingsFile.h"

#include "AlertSettings.h"
#include "AutostartPort.h"
#include "ColorNames.h"
#include "FileSystemPort.h"
#include "FontSettings.h"
#include "GeneralSettings.h"
#include "IniFile.h"
#include "IniValue.h"
#include "LabelEffectSink.h"
#include "MessageBoxPort.h"
#include "Scheduler.h"
#include "SkinLoader.h"
#include "TriggerSettings.h"
#include "WindowGeometry.h"

namespace kelvane {

namespace {

// Names exactly as the program spells them at each place; the file matches them without
// regard to case, so the different spellings reach the same entries.
constexpr const char* kSettings = "Settings";
constexpr const char* kCheckBoxes = "CheckBoxes";
constexpr const char* kStartUp = "StartUp";
constexpr const char* kPos = "Pos";
constexpr const char* kTimeUsed = "TimeUsed";
constexpr const char* kFont = "Font";
constexpr const char* kVersion = "Version";

// The time fields' initial values, stored in place of a text that holds no number.
constexpr const char* kInitialHour = "0";
constexpr const char* kInitialMinute = "5";

// What section Font holds after "Save All Settings" or "Load default settings".
FontChoice defaultFonts() {
    return {"Shadow", "clBlack", "clBlack", "clBlack", "2"};
}

void writeFonts(IniFile& ini, const FontChoice& values) {
    ini.writeString(kFont, "EffectType", values.effectType);
    ini.writeString(kFont, "Color", values.color);
    ini.writeString(kFont, "NearColor", values.nearColor);
    ini.writeString(kFont, "FarColor", values.farColor);
    ini.writeString(kFont, "Depth", values.depth);
}

std::string storedTimeText(const SpinEditModel& edit, bool repair, const char* initial) {
    if (repair && !edit.textAsInt())
        return initial;
    return edit.text();
}

} // namespace

std::string settingsPath(const std::string& folder) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    return path + "settings.ini";
}

SettingsFile::SettingsFile(const Parts& parts, const std::string& folder,
                           std::string executablePath)
    : m_parts(parts)
    , m_path(settingsPath(folder))
    , m_executablePath(std::move(executablePath)) {}

void SettingsFile::loadAtStartup() {
    if (!m_parts.files.exists(m_path))
        saveSettings();
    loadSettings();
    m_parts.scheduler.showTimeWithTwoDigits();
    restoreWindowPosition();
}

bool SettingsFile::saveSettings() {
    return saveShowing(false);
}

bool SettingsFile::saveShowing(bool repairTime) {
    IniFile ini(m_parts.files, m_path);
    try {
        writeEverything(ini, repairTime);
    } catch (const IniWriteError&) {
        m_parts.messages.skinnedMessage(kSaveSettingsWriteMessage, MessageType::Error);
        return false;
    }
    return true;
}

void SettingsFile::writeAlertKeys(IniFile& ini) {
    const AlertSettings& alerts = m_parts.alerts;
    if (!alerts.warningEnabled()) {
        ini.writeBool(kCheckBoxes, "WarnMe", false);
        return;
    }
    ini.writeString(kSettings, "Alert", alertKindRow(alerts.kind()).storedAs);
    // An emptied path is not written: the old one stays in the file.
    if (!alerts.audioFile().empty())
        ini.writeString(kSettings, "AlertWAV", alerts.audioFile());
    ini.writeString(kSettings, "WarnBefore", alerts.leadTime().text());
    ini.writeBool(kCheckBoxes, "WarnMe", true);
}

void SettingsFile::writeEverything(IniFile& ini, bool repairTime) {
    writeAlertKeys(ini);
    if (m_parts.trigger)
        saveTrigger(ini, *m_parts.trigger);

    const GeneralSettings& general = m_parts.general;
    ini.writeBool(kStartUp, "AutoStart", general.autoStart());
    ini.writeBool(kCheckBoxes, "AutoStart", general.autoStart());

    if (general.savePosition()) {
        ini.writeBool(kStartUp, "SavedPos", true);
        ini.writeBool(kCheckBoxes, "SavePos", true);
        const WindowRect rect = m_parts.window.normalRect();
        if (m_parts.window.knowsPlace()) {
            ini.writeInteger(kPos, "Left", rect.left);
            ini.writeInteger(kPos, "Top", rect.top);
        }
        ini.writeInteger(kPos, "Width", rect.width);
        ini.writeInteger(kPos, "Height", rect.height);
    } else {
        ini.writeBool(kStartUp, "SavedPos", false);
        ini.writeBool(kCheckBoxes, "SavePos", false);
    }

    ini.writeBool(kStartUp, "TrayWhenMinimized", general.trayWhenMinimized());
    ini.writeBool(kCheckBoxes, "TrayWhenMinimized", general.trayWhenMinimized());

    Scheduler& scheduler = m_parts.scheduler;
    ini.writeString(kTimeUsed, "Hour",
                    storedTimeText(scheduler.hoursEdit(), repairTime, kInitialHour));
    ini.writeString(kTimeUsed, "Minute",
                    storedTimeText(scheduler.minutesEdit(), repairTime, kInitialMinute));
    ini.writeBool(kCheckBoxes, "TimeUsed", true);

    writeFonts(ini, defaultFonts());

    ini.writeString(kVersion, "CurVersion", "0.8");
}

bool SettingsFile::loadSettings() {
    try {
        loadOrThrow();
        return true;
    } catch (const SettingsLoadError&) {
        m_parts.messages.skinnedMessage(kLoadFailedMessage, MessageType::Information);
    }
    // The rewrite must not carry the bad time forward, or every later start would fail
    // again and replace whatever the user saved in between.
    saveShowing(true);
    return false;
}

void SettingsFile::loadOrThrow() {
    {
        IniFile ini(m_parts.files, m_path);

        if (!ini.readString("settings", "CompressedSkinDir").empty()) {
            const std::string skin = ini.readString(kSettings, "CompressedSkin");
            // A skin that cannot be loaded is no reason to rebuild the settings: the skin
            // in use stays, the file stays as it is.
            try {
                if (!skin.empty())
                    m_parts.skins.loadCompressedSkin(skin);
            } catch (const std::exception&) {
            }
        }

        GeneralSettings& general = m_parts.general;
        general.setAutoStart(ini.readBool(kCheckBoxes, "AutoStart", true));
        general.setSavePosition(ini.readBool(kCheckBoxes, "SavePos", true));
        const bool tray = ini.readBool(kCheckBoxes, "traywhenminimized", true);
        general.setTrayWhenMinimized(tray);
        general.setMinimizeToTray(tray);

        Scheduler& scheduler = m_parts.scheduler;
        scheduler.hoursEdit().setText(ini.readString(kTimeUsed, "Hour"));
        scheduler.minutesEdit().setText(ini.readString(kTimeUsed, "Minute"));
        const auto hours = scheduler.hoursEdit().textAsInt();
        if (!hours)
            throw SettingsLoadError("Hour is not a number");
        scheduler.loadHours(*hours);
        const auto minutes = scheduler.minutesEdit().textAsInt();
        if (!minutes)
            throw SettingsLoadError("Minute is not a number");
        scheduler.loadMinutes(*minutes);

        AlertSettings& alerts = m_parts.alerts;
        const std::string alert = ini.readString(kSettings, "Alert");
        for (const AlertKindRow& row : alertKindRows()) {
            if (alert == row.storedAs) {
                alerts.setKind(row.kind);
                break;
            }
        }
        alerts.leadTime().setText(ini.readString(kSettings, "WarnBefore"));
        alerts.setAudioFile(ini.readString(kSettings, "AlertWav"));
        alerts.setWarningEnabled(ini.readInteger(kCheckBoxes, "WarnMe", 0) != 0);

        const std::string action = ini.readString(kCheckBoxes, "Action");
        for (const ActionRow& row : actionRows()) {
            if (action == std::to_string(row.storedAs)) {
                scheduler.checkAction(row.action);
                break;
            }
        }
        // A file without the section waits for nothing but the countdown.
        if (m_parts.trigger)
            *m_parts.trigger = loadTrigger(ini);
    }
    loadFonts();
}

void SettingsFile::loadFonts() {
    IniFile ini(m_parts.files, m_path);
    LabelEffectSink& labels = m_parts.labels;

    const std::string effect = ini.readString(kFont, "EffectType");
    if (effect == "None")
        labels.setEffect(EffectType::None);
    else if (effect == "Shadow")
        labels.setEffect(EffectType::Shadow);
    else if (effect == "Extrude")
        labels.setEffect(EffectType::Extrude);

    auto colour = [&ini](const char* key) {
        const auto value = parseColourText(ini.readString(kFont, key));
        if (!value)
            throw SettingsLoadError(std::string(key) + " is not a colour");
        return *value;
    };
    labels.setFontColor(colour("Color"));
    labels.setNearColor(colour("NearColor"));
    labels.setFarColor(colour("FarColor"));

    const auto depth = parseDecimal(ini.readString(kFont, "Depth"));
    if (!depth)
        throw SettingsLoadError("Depth is not a number");
    if (*depth >= 0)
        labels.setDepth(*depth);
}

bool SettingsFile::saveAlertSettings() {
    IniFile ini(m_parts.files, m_path);
    try {
        writeAlertKeys(ini);
    } catch (const IniWriteError&) {
        m_parts.messages.skinnedMessage(kWriteMessage, MessageType::Error);
        return false;
    }
    return true;
}

bool SettingsFile::saveDefaultAction() {
    IniFile ini(m_parts.files, m_path);
    const ActionRow& row = actionRow(m_parts.scheduler.checkedAction());
    // The fourth action has always gone to the section spelled "Checkboxes"; names match
    // without regard to case, so it lands in the same section as the other three.
    const char* section = row.action == PowerAction::StandBy ? "Checkboxes" : kCheckBoxes;
    try {
        ini.writeInteger(section, "Action", row.storedAs);
    } catch (const IniWriteError&) {
        m_parts.messages.skinnedMessage(kWriteMessage, MessageType::Error);
        return false;
    }
    return true;
}

void SettingsFile::saveSkinChoice(const std::string& skinFile) {
    const auto separator = skinFile.find_last_of("/\\");
    const std::string folder =
        separator == std::string::npos ? std::string() : skinFile.substr(0, separator + 1);
    IniFile ini(m_parts.files, m_path);
    ini.writeString(kSettings, "CompressedSkin", skinFile);
    ini.writeString(kSettings, "CompressedSkinDir", folder);
}

bool SettingsFile::saveDefaultTime() {
    IniFile ini(m_parts.files, m_path);
    try {
        ini.writeString(kTimeUsed, "Hour", m_parts.scheduler.hoursEdit().text());
        ini.writeString(kTimeUsed, "Minute", m_parts.scheduler.minutesEdit().text());
    } catch (const IniWriteError&) {
        m_parts.messages.skinnedMessage(kWriteMessage, MessageType::Error);
        return false;
    }
    return true;
}

bool SettingsFile::saveFontSettings(const FontChoice& page) {
    if (!parseDecimal(page.depth)) {
        m_parts.messages.skinnedMessage(kDepthNotANumberMessage, MessageType::Error);
        return false;
    }
    return writeFontsAndLoad(page);
}

bool SettingsFile::loadDefaultFonts() {
    return writeFontsAndLoad(defaultFonts());
}

bool SettingsFile::writeFontsAndLoad(const FontChoice& values) {
    try {
        {
            IniFile ini(m_parts.files, m_path);
            writeFonts(ini, values);
        }
        loadFonts();
    } catch (const IniWriteError&) {
        m_parts.messages.skinnedMessage(kWriteMessage, MessageType::Error);
        return false;
    } catch (const SettingsLoadError&) {
        m_parts.messages.skinnedMessage(kWriteMessage, MessageType::Error);
        return false;
    }
    return true;
}

void SettingsFile::saveAllSettings() {
    saveSettings();
    loadSettings();
}

void SettingsFile::restoreWindowPosition() {
    IniFile ini(m_parts.files, m_path);
    if (!ini.readBool(kStartUp, "SavedPos", true))
        return;
    WindowRect rect;
    rect.left = ini.readInteger(kPos, "Left", 0);
    rect.top = ini.readInteger(kPos, "Top", 0);
    rect.width = ini.readInteger(kPos, "Width", 0);
    rect.height = ini.readInteger(kPos, "Height", 0);
    if (rect.width <= 0 || rect.height <= 0 || !m_parts.window.knowsPlace())
        return;
    m_parts.window.setBounds(rect);
}

void SettingsFile::syncAutostartAtClose() {
    bool add = true;
    {
        IniFile ini(m_parts.files, m_path);
        add = ini.readBool(kStartUp, "AutoStart", true);
    }
    setAutostart(add);
}

void SettingsFile::setAutostart(bool add) {
    if (add)
        m_parts.autostart.add(kAutostartName, m_executablePath);
    else
        m_parts.autostart.remove(kAutostartName);
}

} // namespace kelvane
