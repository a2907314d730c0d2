#pragma once

#include "AlertSettings.h"
#include "CommandRunner.h"
#include "DeferredSocket.h"
#include "FontSettings.h"
#include "GeneralSettings.h"
#include "PowerActions.h"
#include "QtFileDialog.h"
#include "QtMessageBoxes.h"
#include "Scheduler.h"
#include "SkinEngine.h"
#include "ThreadRunner.h"
#include "Warnings.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <string>

namespace kelvane {

class AlertWindow;
class Backend;
class MainWindow;
class OnlineDetector;
class SettingsFile;
class TimeSync;

// The program's objects, wired once: the main window with everything it owns, and the alert
// window. The start-up sequence (main) creates them in its order.
class Kelvane final {
public:
    // How long the program waits, once its window has closed, for the answers to power
    // requests still on their way (a log off above all) before it ends anyway.
    static constexpr std::uint32_t kEndWaitMs = 5000;

    Kelvane(Backend& backend, QString executablePath);
    ~Kelvane();
    Kelvane(const Kelvane&) = delete;
    Kelvane& operator=(const Kelvane&) = delete;

    // The text of the program's taskbar entry.
    void setApplicationTitle(const QString& title);

    // Builds the main window with its pages, without its creation steps: what need not wait
    // for the splash's end (the start-up runs it while the splash shows). Nothing of it is
    // seen or written; the detector does not poll yet.
    void prepareWindows();
    // Creates the main window (unless prepareWindows has) and runs its creation steps.
    void createMainWindow();
    // Creates the alert window, hidden; it centres on the main window.
    void createAlertWindow();

    MainWindow& mainWindow() { return *m_mainWindow; }
    AlertWindow* alertWindow() { return m_alertWindow.get(); }
    // settings.ini: beside the executable, or in the user's configuration folder when the
    // program is installed (chooseSettingsFolder). Known once the main window exists.
    const std::string& settingsFilePath() const;
    Scheduler& scheduler() { return m_scheduler; }
    OnlineDetector& detector() { return *m_detector; }
    SkinEngine& skins() { return m_skins; }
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
    FontSettings m_fonts;
    Scheduler m_scheduler;
    Warnings m_warnings;
    SkinEngine m_skins;
    class WindowHooks;
    std::unique_ptr<WindowHooks> m_windowHooks;
    CommandRunner m_commands;
    // The detector's lookups run here; declared before the detector, so the runner outlives
    // it and waits for a lookup still running.
    ThreadRunner m_lookups;
    std::unique_ptr<OnlineDetector> m_detector;
    // The System time page's socket, made from the network module at its first connect.
    DeferredSocket m_timeServerSocket;
    bool m_showingDetectorFailure = false;
    // Declared after the socket and the detector it works with, before the page that shows it.
    std::unique_ptr<TimeSync> m_timeSync;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<SettingsFile> m_settings;
    std::unique_ptr<AlertWindow> m_alertWindow;
};

} // namespace kelvane
