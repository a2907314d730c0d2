#include "Win32TimerPort.h"

#include "Win32ErrorText.h"

#include <cmath>
#include <stdexcept>
#include <windows.h>

namespace kelvane {

namespace {

constexpr const wchar_t* kClassName = L"KelvaneTimers";

} // namespace

class Win32TimerPort::Timer final : public PeriodicTimer {
public:
    Timer(Win32TimerPort& port, UINT_PTR id)
        : m_port(port)
        , m_id(id) {}
    ~Timer() override {
        stop();
        m_port.m_timers.erase(m_id);
    }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void start(std::uint32_t intervalMs, Tick tick) override {
        m_tick = std::move(tick);
        m_interval = intervalMs == 0 ? 1.0 : static_cast<double>(intervalMs);
        m_due = nowMs() + m_interval;
        m_active = true;
        arm();
    }

    void stop() override {
        m_active = false;
        KillTimer(m_port.m_window, m_id);
    }

    bool isActive() const override { return m_active; }

    void fired() {
        KillTimer(m_port.m_window, m_id);
        if (!m_active)
            return;
        const double now = nowMs();
        if (now < m_due) {
            arm();
            return;
        }
        m_due += m_interval;
        if (m_due <= now)
            m_due += std::floor((now - m_due) / m_interval + 1) * m_interval;
        arm();
        // The tick may stop, restart or destroy this timer.
        const Tick tick = m_tick;
        if (tick)
            tick();
    }

private:
    void arm() {
        const double left = std::ceil(m_due - nowMs());
        const UINT delay = left < USER_TIMER_MINIMUM ? USER_TIMER_MINIMUM
                           : left > 0x7FFFFFFF       ? 0x7FFFFFFF
                                                     : static_cast<UINT>(left);
        SetTimer(m_port.m_window, m_id, delay, nullptr);
    }

    Win32TimerPort& m_port;
    UINT_PTR m_id;
    Tick m_tick;
    double m_interval = 1000;
    double m_due = 0;
    bool m_active = false;
};

Win32TimerPort::Win32TimerPort() {
    static const ATOM registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &Win32TimerPort::windowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClassName;
        return RegisterClassW(&windowClass);
    }();
    (void)registered;
    m_window = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    // Without it no timer would ever tick; SetTimer would take the null window for a
    // thread timer of its own.
    if (!m_window)
        throw std::runtime_error("no window for the timers: " + win32ErrorText(GetLastError()));
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32TimerPort::~Win32TimerPort() {
    SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
    DestroyWindow(m_window);
}

std::unique_ptr<PeriodicTimer> Win32TimerPort::createTimer() {
    const UINT_PTR id = m_nextId++;
    auto timer = std::make_unique<Timer>(*this, id);
    m_timers[id] = timer.get();
    return timer;
}

double Win32TimerPort::nowMs() {
    static const double frequency = [] {
        LARGE_INTEGER value{};
        QueryPerformanceFrequency(&value);
        return static_cast<double>(value.QuadPart);
    }();
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / frequency;
}

std::intptr_t __stdcall Win32TimerPort::windowProc(HWND__* window, unsigned message,
                                                   std::uintptr_t wParam, std::intptr_t lParam) {
    if (message == WM_TIMER) {
        auto* port = reinterpret_cast<Win32TimerPort*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (port) {
            const auto found = port->m_timers.find(wParam);
            if (found != port->m_timers.end())
                found->second->fired();
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace kelvane
