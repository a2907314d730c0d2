#pragma once

#include "AlertSettings.h"
#include "CommandRunner.h"
#include "FontSettings.h"
#include "GeneralSettings.h"
#include "Pages.h"
#include "PowerActions.h"
#include "Scheduler.h"
#include "TriggerWait.h"
#include "Warnings.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kelvane {

class Backend;
class FrontEnd;
class MainWindowView;
class OnlineDetector;
class SettingsFile;
class TimeSync;

// The program: its cores wired once over the host's ports and a front end's windows, and the
// steps of its start and end, the same for both front ends. The start-up sequence (main)
// creates the windows in its order: prepareMainWindow (while the splash shows),
// createMainWindow, createAlertWindow.
class Program final : private CommandHooks {
public:
    // How long the program waits, once its window has closed, for the answers to power
    // requests still on their way (a log off above all) before it ends anyway.
    static constexpr std::uint32_t kEndWaitMs = 5000;

    // `executablePath`: the running executable's full name, where settings.ini may be and what
    // the start-with-login entry runs.
    Program(Backend& backend, FrontEnd& frontEnd, std::string executablePath);
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The text of the program's taskbar entry.
    void setApplicationTitle(const std::string& title);

    // Builds the main window with its pages and the settings file, without its creation steps:
    // what need not wait for the splash's end. Nothing of it is seen or written; the detector
    // does not poll yet.
    void prepareMainWindow();
    // Prepares the main window (unless done) and runs its creation steps: the tray icon, the
    // synchroniser's countdown, the settings load, the colour lists, the action label.
    void createMainWindow();
    // Creates the alert window, hidden; it centres on the main window.
    void createAlertWindow();

    // The main window's events.
    void pageEntered(Page page);
    // Before the close animation, once: nothing is performed, shown, played, sent or set from
    // here on; the start-with-login entry follows the stored choice.
    void closeSteps();
    // The window has closed: the program ends once the power requests still on their way have
    // been answered (kEndWaitMs at most).
    void windowClosed();

    // The cores, for the front end's windows.
    Scheduler& scheduler() { return m_scheduler; }
    Warnings& warnings() { return m_warnings; }
    TriggerWait& triggers() { return m_triggers; }
    AlertSettings& alerts() { return m_alerts; }
    GeneralSettings& general() { return m_general; }
    FontSettings& fonts() { return m_fonts; }
    TimeSync& timeSync() { return *m_timeSync; }
    OnlineDetector& detector() { return *m_detector; }
    SettingsFile& settings() { return *m_settings; }
    Backend& backend() { return m_backend; }
    // Carries out the commands of later starts and of scripts, once the windows exist.
    CommandRunner& commands() { return m_commands; }

    MainWindowView& mainWindow() { return *m_mainWindow; }
    // settings.ini: beside the executable, or in the user's configuration folder when the
    // program is installed (chooseSettingsFolder). Known once the main window exists.
    const std::string& settingsFilePath() const;

private:
    // CommandHooks
    void showMainWindow(const std::string& activationToken) override;
    std::uint32_t secondsUntil(int hour, int minute) override;
    std::optional<std::string> waitFor(const Trigger& trigger) override;

    void runCreationSteps();

    Backend& m_backend;
    FrontEnd& m_frontEnd;
    std::string m_executablePath;
    PowerActions m_power;
    AlertSettings m_alerts;
    GeneralSettings m_general;
    FontSettings m_fonts;
    Scheduler m_scheduler;
    TriggerWait m_triggers;
    Warnings m_warnings;
    CommandRunner m_commands;
    std::unique_ptr<OnlineDetector> m_detector;
    bool m_showingDetectorFailure = false;
    std::unique_ptr<TimeSync> m_timeSync;
    MainWindowView* m_mainWindow = nullptr;
    std::unique_ptr<SettingsFile> m_settings;
};

} // namespace kelvane
