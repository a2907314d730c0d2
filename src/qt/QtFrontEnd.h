#pragma once

#include "FrontEnd.h"
#include "QtFileDialog.h"
#include "QtMessageBoxes.h"
#include "SkinEngine.h"

#include <memory>

namespace kelvane {

class AlertWindow;
class AlertsPage;
class MainWindow;

// The Qt front end: the boxes and the file dialog, the skin engine, and the windows with their
// pages, built over the program's cores.
class QtFrontEnd final : public FrontEnd {
public:
    QtFrontEnd();
    ~QtFrontEnd() override;
    QtFrontEnd(const QtFrontEnd&) = delete;
    QtFrontEnd& operator=(const QtFrontEnd&) = delete;

    MessageBoxPort& messages() override { return m_messages; }
    FileDialogPort& fileDialog() override { return m_fileDialog; }
    SkinLoader& skins() override { return m_skins; }
    // Beside the executable, else $XDG_CONFIG_HOME (or ~/.config); never in the folders that
    // hold installed programs.
    SettingsPlaces settingsPlaces(const std::string& executablePath) override;
    MainWindowView& buildMainWindow(Program& program) override;
    void buildSettingsPages(Program& program) override;
    AlertView& buildAlertWindow(Program& program) override;
    void releaseWindows() override;
    // KelvaneApplication::showException.
    void showError(const std::string& message) override;
    void quit() override;

    MainWindow& mainWindow() { return *m_mainWindow; }
    AlertWindow* alertWindow() { return m_alertWindow.get(); }
    SkinEngine& skinEngine() { return m_skins; }

private:
    QtMessageBoxes m_messages;
    QtFileDialog m_fileDialog;
    SkinEngine m_skins;
    std::unique_ptr<MainWindow> m_mainWindow;
    AlertsPage* m_alertsPage = nullptr; // owned by the main window
    std::unique_ptr<AlertWindow> m_alertWindow;
};

} // namespace kelvane
