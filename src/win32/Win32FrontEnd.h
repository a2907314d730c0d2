#pragma once

#include "FrontEnd.h"
#include "SkinEngine.h"
#include "Win32FileDialog.h"
#include "Win32MessageBoxes.h"

#include <memory>

namespace kelvane::win32 {

class AboutPage;
class AlertWindow;
class AlertsPage;
class FontsSettingsPage;
class GeneralSettingsPage;
class MainWindow;
class SkinChangerPage;
class SystemTimePage;
class WhenPage;
struct Desktop;

// The Win32 front end: the system's boxes and file dialog, the skin engine over the desktop's
// look, and the windows with their pages, built over the program's cores.
class Win32FrontEnd final : public FrontEnd {
public:
    explicit Win32FrontEnd(Desktop& desktop);
    ~Win32FrontEnd() override;
    Win32FrontEnd(const Win32FrontEnd&) = delete;
    Win32FrontEnd& operator=(const Win32FrontEnd&) = delete;

    MessageBoxPort& messages() override { return m_messages; }
    FileDialogPort& fileDialog() override { return m_fileDialog; }
    SkinLoader& skins() override { return m_skins; }
    // Beside the program when it may write there (a copy in the user's own folders, where the
    // installer puts it), else in the user's roaming application data.
    SettingsPlaces settingsPlaces(const std::string& executablePath) override;
    MainWindowView& buildMainWindow(Program& program) override;
    void buildSettingsPages(Program& program) override;
    AlertView& buildAlertWindow(Program& program) override;
    void releaseWindows() override;
    // Window::showError.
    void showError(const std::string& message) override;
    void quit() override;

    MainWindow& mainWindow() { return *m_mainWindow; }
    AlertWindow& alertWindow() { return *m_alertWindow; }
    SystemTimePage& systemTimePage() { return *m_systemTime; }
    SkinChangerPage& skinChangerPage() { return *m_skinChanger; }
    FontsSettingsPage& fontsSettingsPage() { return *m_fontsPage; }
    WhenPage& whenPage() { return *m_whenPage; }

private:
    Desktop& m_desktop;
    Win32MessageBoxes m_messages;
    Win32FileDialog m_fileDialog;
    SkinEngine m_skins;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<AlertsPage> m_alertsPage;
    std::unique_ptr<SystemTimePage> m_systemTime;
    std::unique_ptr<AboutPage> m_about;
    std::unique_ptr<WhenPage> m_whenPage;
    std::unique_ptr<GeneralSettingsPage> m_generalPage;
    std::unique_ptr<FontsSettingsPage> m_fontsPage;
    std::unique_ptr<SkinChangerPage> m_skinChanger;
    std::unique_ptr<AlertWindow> m_alertWindow;
};

} // namespace kelvane::win32
