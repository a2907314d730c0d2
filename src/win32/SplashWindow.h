#pragma once

#include "Window.h"

namespace kelvane::win32 {

class Pictures;

// The splash window (`TForm2`, caption "Splash", never visible): no frame, a client area of
// 400 x 322 in the centre of the screen, on top of other windows, showing the splash
// picture `Image1`. Its creation starts its timer; 2000 ms later the timer hides the window
// and stops itself.
class SplashWindow final : public Window {
public:
    static constexpr UINT kShowMs = 2000;

    SplashWindow(HWND owner, const Pictures& pictures);

    // Shows the window and paints it at once.
    void showAndPaint();
    // Runs the thread's messages for as long as the timer is on (the start-up's wait).
    void waitUntilHidden();
    bool timerActive() const { return m_timerActive; }
    // The timer's tick: hides the window and stops the timer.
    void hideSplash();

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    const Pictures& m_pictures;
    bool m_timerActive = false;
};

} // namespace kelvane::win32
