#pragma once

#include <windows.h>

namespace kelvane {
class GeneralSettings;
class SettingsFile;
} // namespace kelvane

namespace kelvane::win32 {

class Panel;

// The page "General Settings" of "Settings" (`general`): the group "Settings" with the check
// boxes `autostart`, `savepos`, `traywhenminimized`, and "Save All Settings". The boxes show
// the GeneralSettings and set them, from a click or from code alike.
class GeneralSettingsPage final {
public:
    GeneralSettingsPage(Panel& page, GeneralSettings& model, SettingsFile& settings);
    ~GeneralSettingsPage();
    GeneralSettingsPage(const GeneralSettingsPage&) = delete;
    GeneralSettingsPage& operator=(const GeneralSettingsPage&) = delete;

private:
    void showModel();

    GeneralSettings& m_model;
    HWND m_autoStart;
    HWND m_savePosition;
    HWND m_trayWhenMinimized;
};

} // namespace kelvane::win32
