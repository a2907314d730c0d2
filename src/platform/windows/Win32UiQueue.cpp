#include "Win32UiQueue.h"

#include "Win32ErrorText.h"

#include <deque>
#include <mutex>
#include <stdexcept>
#include <windows.h>

namespace kelvane {

namespace {

constexpr UINT kRunPending = WM_APP + 1;
constexpr const wchar_t* kClassName = L"KelvaneUiQueue";

} // namespace

struct Win32UiQueue::Poster::State {
    std::mutex mutex;
    std::deque<std::function<void()>> pending;
    HWND window = nullptr;
    bool alive = true;

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == kRunPending) {
            auto* state = reinterpret_cast<State*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            if (state)
                state->runPending();
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    // One message may stand for several posts; each post sends one, so an empty queue is
    // normal here.
    void runPending() {
        std::function<void()> work;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (pending.empty())
                return;
            work = std::move(pending.front());
            pending.pop_front();
        }
        work();
    }
};

void Win32UiQueue::Poster::post(std::function<void()> work) const {
    if (!m_state || !work)
        return;
    std::lock_guard<std::mutex> lock(m_state->mutex);
    if (!m_state->alive)
        return;
    m_state->pending.push_back(std::move(work));
    PostMessageW(m_state->window, kRunPending, 0, 0);
}

Win32UiQueue::Win32UiQueue() {
    static const ATOM registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &Poster::State::windowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClassName;
        return RegisterClassW(&windowClass);
    }();
    (void)registered;
    m_poster.m_state = std::make_shared<Poster::State>();
    m_poster.m_state->window = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                               nullptr, GetModuleHandleW(nullptr), nullptr);
    // Without it the work would be posted to the posting thread, and lost.
    if (!m_poster.m_state->window)
        throw std::runtime_error("no window for the user-interface queue: " +
                                 win32ErrorText(GetLastError()));
    SetWindowLongPtrW(m_poster.m_state->window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(m_poster.m_state.get()));
}

Win32UiQueue::~Win32UiQueue() {
    std::deque<std::function<void()>> dropped;
    HWND window = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_poster.m_state->mutex);
        m_poster.m_state->alive = false;
        dropped.swap(m_poster.m_state->pending);
        window = m_poster.m_state->window;
    }
    // The work is destroyed outside the lock: its captures may post again.
    dropped.clear();
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
}

void Win32UiQueue::post(std::function<void()> work) {
    m_poster.post(std::move(work));
}

Win32UiQueue::Poster Win32UiQueue::poster() const {
    return m_poster;
}

} // namespace kelvane
