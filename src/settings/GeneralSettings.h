#pragma once

#include <functional>

namespace kelvane {

// The check boxes of the "General Settings" page ("Settings" group): the in-memory copy
// of their settings. None of them has a click handler of its own.
class GeneralSettings final {
public:
    GeneralSettings() = default;
    GeneralSettings(const GeneralSettings&) = delete;
    GeneralSettings& operator=(const GeneralSettings&) = delete;

    // "Auto Start when Windows starts".
    bool autoStart() const { return m_autoStart; }
    void setAutoStart(bool checked);

    // "Save window position".
    bool savePosition() const { return m_savePosition; }
    void setSavePosition(bool checked);

    // "Send to tray when minimized".
    bool trayWhenMinimized() const { return m_trayWhenMinimized; }
    void setTrayWhenMinimized(bool checked);

    // Sets the tray icon's `MinimizeToTray` flag through the hook (the tray owns the flag).
    void setMinimizeToTray(bool set);

    // Told after a check box changed, from the user or from code.
    void setObserver(std::function<void()> observer) { m_observer = std::move(observer); }
    // The tray icon's `MinimizeToTray` flag.
    void setMinimizeToTrayHook(std::function<void(bool)> hook) { m_minimizeHook = std::move(hook); }

private:
    void set(bool& field, bool value);

    bool m_autoStart = false;
    bool m_savePosition = false;
    bool m_trayWhenMinimized = false;
    std::function<void()> m_observer;
    std::function<void(bool)> m_minimizeHook;
};

} // namespace kelvane
