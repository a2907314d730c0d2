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
// centres on when it opens. Its show and hide (an explicit ShowWindow, not a restore or the
// owner's minimising) run Warnings::alertWindowShown and alertWindowHidden.
class AlertWindow final : public Window, public AlertView {
public:
    AlertWindow(Warnings& warnings, HWND owner, HWND mainWindow, const Look& look,
                const Pictures& pictures);
    ~AlertWindow() override;

    // Told when the window has been shown and when it has been hidden (the taskbar entry
    // stays while it is open).
    void setVisibilityHook(std::function<void(bool shown)> hook) { m_visibility = std::move(hook); }
    // What "CANCEL TIMER" runs.
    void setCancelHandler(std::function<void()> handler) { m_cancel = std::move(handler); }
    void lookChanged();

    HWND warningLine() const { return m_line; }
    HWND hintLine() const { return m_hint; }

    // AlertView
    void showOrBringToFront() override;
    bool isShowing() const;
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
    std::function<void(bool)> m_visibility;
    std::function<void()> m_cancel;
};

} // namespace kelvane::win32
