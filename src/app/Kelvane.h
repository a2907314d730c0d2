#pragma once

#include "AlertSettings.h"
#include "CommandRunner.h"
#include "GeneralSettings.h"
#include "PowerActions.h"
#include "QtFileDialog.h"
#include "QtMessageBoxes.h"
#include "Scheduler.h"
#include "SkinLoader.h"
#include "ThreadRunner.h"
#include "Warnings.h"

#include <QString>
#include <memory>
#include <string>

namespace kelvane {

class AlertWindow;
class Backend;
class MainWindow;
class OnlineDetector;
class SettingsFile;

// Until a skin engine exists the built-in look is the only skin: a saved skin is never
// loaded and the settings keep it as stored.
class BuiltInSkinOnly final : public SkinLoader {
public:
    bool loadCompressedSkin(const std::string& /*path*/) override { return false; }
};

// The program's objects, wired once: the main window with everything it owns, and the alert
// window. The start-up sequence (main) creates them in its order.
class Kelvane final {
public:
    Kelvane(Backend& backend, QString executablePath);
    ~Kelvane();
    Kelvane(const Kelvane&) = delete;
    Kelvane& operator=(const Kelvane&) = delete;

    // The text of the program's taskbar entry.
    void setApplicationTitle(const QString& title);

    // Creates the main window and runs its creation steps.
    void createMainWindow();
    // Creates the alert window, hidden; it centres on the main window.
    void createAlertWindow();

    MainWindow& mainWindow() { return *m_mainWindow; }
    // settings.ini: beside the executable, or in the user's configuration folder when the
    // program is installed (chooseSettingsFolder). Known once the main window exists.
    const std::string& settingsFilePath() const;
    Scheduler& scheduler() { return m_scheduler; }
    // Carries out the commands of later starts and of scripts, once the windows exist.
    CommandRunner& commands() { return m_commands; }

private:
    std::string settingsFolder();
    void runCreationSteps();
    void runCloseSteps();

    Backend& m_backend;
    QString m_executablePath;
    QtMessageBoxes m_messages;
    QtFileDialog m_fileDialog;
    PowerActions m_power;
    AlertSettings m_alerts;
    GeneralSettings m_general;
    Scheduler m_scheduler;
    Warnings m_warnings;
    class WindowHooks;
    std::unique_ptr<WindowHooks> m_windowHooks;
    CommandRunner m_commands;
    BuiltInSkinOnly m_skins;
    // The detector's lookups run here; declared before the detector, so the runner outlives
    // it and waits for a lookup still running.
    ThreadRunner m_lookups;
    std::unique_ptr<OnlineDetector> m_detector;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<SettingsFile> m_settings;
    std::unique_ptr<AlertWindow> m_alertWindow;
};

} // namespace kelvane
