#pragma once

#include "AlertView.h"
#include "Window.h"

#include <functional>
#include <memory>

namespace kelvane {
class Warnings;
}

namespace kelvane::win32 {

class Look;
class Panel;
class Pictures;

// The alert window (`TForm3`, "Alert !"): always on top, a caption without buttons, the panel
// `Panel1` with the alarm clock, the live warning line `sec` and the hint line, and below it
// "CANCEL TIMER" and "IGNORE WARNING". Made once, hidden, after the main window, which it
// centres on when it opens. Its show (an explicit ShowWindow, not a restore) runs
// Warnings::alertWindowShown.
class AlertWindow final : public Window, public AlertView {
public:
    AlertWindow(Warnings& warnings, HWND owner, HWND mainWindow, const Look& look,
                const Pictures& pictures);
    ~AlertWindow() override;

    // Told when the window has been shown and when it has been hidden (the taskbar entry
    // stays while it is open).
    void setVisibilityHook(std::function<void(bool shown)> hook) { m_visibility = std::move(hook); }
    void lookChanged();

    HWND warningLine() const { return m_line; }
    HWND hintLine() const { return m_hint; }

    // AlertView
    std::uint8_t shownByCountdown() const override { return m_shownByCountdown; }
    void setShownByCountdown(std::uint8_t value) override { m_shownByCountdown = value; }
    void showOrBringToFront() override;
    bool isShowing() const override;
    void setWarningLine(const std::string& line) override;
    void closeWindow() override;

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void centreOnMainWindow();

    Warnings& m_warnings;
    HWND m_mainWindow;
    const Look& m_look;
    const Pictures& m_pictures;
    std::unique_ptr<Panel> m_panel;
    HWND m_picture = nullptr;
    HWND m_line = nullptr;
    HWND m_hint = nullptr;
    std::uint8_t m_shownByCountdown = 0;
    std::function<void(bool)> m_visibility;
};

} // namespace kelvane::win32
