#pragma once

#include "TimerPort.h"

#include <cstdint>
#include <map>

struct HWND__;

namespace kelvane {

// Window timers (SetTimer, WM_TIMER) on a message-only window of the thread that made the
// port, the user-interface thread; the ticks reach the timers through that thread's message
// loop, modal boxes and menus included.
//
// A window timer restarted at each WM_TIMER drifts by the time the message waited, and it
// may arrive a system tick early. So each timer keeps its own schedule on the performance
// counter: tick n is due n intervals after the start, the window timer is armed for the time
// left until then, a message that comes early only arms it again, and ticks missed while the
// thread was blocked (a spoken sentence, a window animation) are dropped, not made up.
class Win32TimerPort final : public TimerPort {
public:
    // Throws std::runtime_error when the thread can have no window (no desktop).
    Win32TimerPort();
    ~Win32TimerPort() override;
    Win32TimerPort(const Win32TimerPort&) = delete;
    Win32TimerPort& operator=(const Win32TimerPort&) = delete;

    std::unique_ptr<PeriodicTimer> createTimer() override;

    // Milliseconds on the performance counter.
    static double nowMs();

private:
    class Timer;
    static std::intptr_t __stdcall windowProc(HWND__* window, unsigned message,
                                              std::uintptr_t wParam, std::intptr_t lParam);

    HWND__* m_window = nullptr;
    std::map<std::uintptr_t, Timer*> m_timers;
    std::uintptr_t m_nextId = 1;
};

} // namespace kelvane
