#pragma once

#include "FadeSchedule.h"
#include "Window.h"

#include <string>
#include <vector>

namespace kelvane::win32 {

class Look;

// A text-fader label: its lines one after another, each fading in, staying and fading out
// (fadeFrameAt), an empty line a pause, in the look's fader colour on its page colour and in
// its font (WM_SETFONT changes it). GDI has no transparent text, so the fade mixes the text
// colour into the background colour. Frames come from a window timer of its own, about
// 25 a second, while it is active and shows; hidden, it looks twice a second whether it shows
// again.
class TextFader final : public Window {
public:
    TextFader(HWND parent, const wchar_t* name, const RECT& bounds, const Look& look);

    void setLines(std::vector<std::string> lines);
    void setActive(bool active);
    bool isActive() const { return m_active; }
    // The line in front now (empty in a pause).
    std::string currentText() const;

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void step();
    void updateTimer();
    void paint(HDC dc);

    const Look& m_look;
    HFONT m_font;
    std::vector<std::string> m_lines;
    bool m_active = true;
    bool m_framesRunning = false;
    bool m_visible = true;
    FadeTiming m_timing;
    FadeFrame m_frame;
    unsigned long long m_start = 0;
};

} // namespace kelvane::win32
