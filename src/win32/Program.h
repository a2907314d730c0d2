#pragma once

#include "AlertSettings.h"
#include "ApplicationWindow.h"
#include "CommandRunner.h"
#include "FontSettings.h"
#include "GeneralSettings.h"
#include "Look.h"
#include "Pictures.h"
#include "PowerActions.h"
#include "Scheduler.h"
#include "SkinEngine.h"
#include "Warnings.h"
#include "Win32FileDialog.h"
#include "Win32MessageBoxes.h"
#include "Win32ThreadRunner.h"
#include "WinsockDatagramSocket.h"

#include <memory>
#include <string>

namespace kelvane {
class Backend;
class OnlineDetector;
class SettingsFile;
class TimeSync;
} // namespace kelvane

namespace kelvane::win32 {

class AboutPage;
class AlertWindow;
class AlertsPage;
class FontsSettingsPage;
class GeneralSettingsPage;
class MainWindow;
class SkinChangerPage;
class SystemTimePage;

// What every window of the program shares and what exists before the splash: the look, the
// pictures and the application window that owns the others.
struct Desktop {
    Desktop();

    Look look;
    Pictures pictures;
    ApplicationWindow application;
};

// The program's objects, wired once: the main window with everything it owns, and the alert
// window. The start-up sequence (WinMain) creates them in its order.
class Program final {
public:
    Program(Backend& backend, Desktop& desktop, std::string executablePath);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The text of the program's taskbar button.
    void setApplicationTitle(const std::string& title);

    // Creates the main window and runs its creation steps.
    void createMainWindow();
    // Creates the alert window, hidden; it centres on the main window.
    void createAlertWindow();

    // Carries out the commands of this start, of later starts and of scripts, once the
    // windows exist.
    CommandRunner& commands() { return m_commands; }

    MainWindow& mainWindow() { return *m_mainWindow; }
    AlertWindow& alertWindow() { return *m_alertWindow; }
    Scheduler& scheduler() { return m_scheduler; }
    SettingsFile& settings() { return *m_settings; }
    SystemTimePage& systemTimePage() { return *m_systemTime; }
    SkinChangerPage& skinChangerPage() { return *m_skinChanger; }
    FontsSettingsPage& fontsSettingsPage() { return *m_fontsPage; }

private:
    std::string settingsFolder();
    void runCreationSteps();
    void runCloseSteps();

    Backend& m_backend;
    Desktop& m_desktop;
    std::string m_executablePath;
    Win32MessageBoxes m_messages;
    Win32FileDialog m_fileDialog;
    PowerActions m_power;
    AlertSettings m_alerts;
    GeneralSettings m_general;
    FontSettings m_fonts;
    Scheduler m_scheduler;
    Warnings m_warnings;
    SkinEngine m_skins;
    class WindowHooks;
    std::unique_ptr<WindowHooks> m_windowHooks;
    CommandRunner m_commands;
    // The detector's lookups run here; declared before the detector, so the runner outlives
    // it and waits for a lookup still running.
    Win32ThreadRunner m_lookups;
    std::unique_ptr<OnlineDetector> m_detector;
    // The System time page's socket and synchroniser.
    WinsockDatagramSocket m_timeServerSocket;
    std::unique_ptr<TimeSync> m_timeSync;
    bool m_showingDetectorFailure = false;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<AlertsPage> m_alertsPage;
    std::unique_ptr<SystemTimePage> m_systemTime;
    std::unique_ptr<AboutPage> m_about;
    std::unique_ptr<SettingsFile> m_settings;
    std::unique_ptr<GeneralSettingsPage> m_generalPage;
    std::unique_ptr<FontsSettingsPage> m_fontsPage;
    std::unique_ptr<SkinChangerPage> m_skinChanger;
    std::unique_ptr<AlertWindow> m_alertWindow;
};

} // namespace kelvane::win32
