#pragma once

#include "SpinEdit.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvane {
class AlertSettings;
class Warnings;
} // namespace kelvane

namespace kelvane::win32 {

class Panel;

// The page "Alerts" (`alerts`): the group "Warn me before ShutDown" with its check box
// `warn`, the four kinds of warning, the voice and sound previews, the WAV file with "...",
// "Loop sound (repeat until stoped)", the lead time `sec_warn`, and "Save Settings". It shows
// the AlertSettings and hands every change to them; as in the Linux program, the group's
// controls are disabled while the warning is off.
class AlertsPage final {
public:
    AlertsPage(Panel& page, AlertSettings& alerts, Warnings& warnings);
    ~AlertsPage();
    AlertsPage(const AlertsPage&) = delete;
    AlertsPage& operator=(const AlertsPage&) = delete;

    void setSaveHandler(std::function<void()> handler) { m_save = std::move(handler); }
    SpinEdit& leadTimeEdit() { return *m_leadTime; }

private:
    void showSettings();

    Panel& m_page;
    AlertSettings& m_alerts;
    Warnings& m_warnings;
    HWND m_warn;
    HWND m_audioFile;
    HWND m_loop;
    HWND m_tooltip = nullptr;
    std::wstring m_tooltipText;
    std::unique_ptr<SpinEdit> m_leadTime;
    std::vector<HWND> m_inside;
    bool m_showing = false;
    std::function<void()> m_save;
};

} // namespace kelvane::win32
