#pragma once

#include "ActionTable.h"
#include "SpinEdit.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace kelvane {
class Scheduler;
}

namespace kelvane::win32 {

class Panel;

// The page "General Settings" of "ShutDown Settings" (`ShutSettings`): the group "Choose
// Action" with the four action radios, the time group `timegrp` with the hours and minutes
// of the countdown, and the two "Save this ... as default" buttons.
class ShutDownSettingsPage final {
public:
    ShutDownSettingsPage(Panel& page, Scheduler& scheduler);

    HWND actionRadio(PowerAction action) const {
        return m_radios[static_cast<std::size_t>(action)];
    }
    HWND timeGroup() const { return m_timeGroup; }
    SpinEdit& hoursEdit() { return *m_hours; }
    SpinEdit& minutesEdit() { return *m_minutes; }

    void setSaveActionHandler(std::function<void()> handler) { m_saveAction = std::move(handler); }
    void setSaveTimeHandler(std::function<void()> handler) { m_saveTime = std::move(handler); }

    // Checks the radio of `action` (the scheduler has run its handler).
    void showCheckedAction(PowerAction action);
    void showTimeGroupCaption(const std::string& text);

private:
    Scheduler& m_scheduler;
    std::array<HWND, kPowerActionCount> m_radios{};
    HWND m_timeGroup;
    std::unique_ptr<SpinEdit> m_hours;
    std::unique_ptr<SpinEdit> m_minutes;
    std::function<void()> m_saveAction;
    std::function<void()> m_saveTime;
};

} // namespace kelvane::win32
