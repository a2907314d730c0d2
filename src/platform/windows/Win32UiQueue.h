#pragma once

#include <functional>
#include <memory>

namespace kelvane {

// Work posted from any thread and run on the thread that made the queue (the user-interface
// thread), in the order posted, by that thread's message loop (also inside a modal box or
// menu). Work still pending when the queue is destroyed is dropped, and work posted after
// that is ignored, so a worker thread may outlive the queue it posts to. Constructing it
// throws std::runtime_error when the thread can have no window (no desktop).
class Win32UiQueue final {
public:
    Win32UiQueue();
    ~Win32UiQueue();
    Win32UiQueue(const Win32UiQueue&) = delete;
    Win32UiQueue& operator=(const Win32UiQueue&) = delete;

    // Thread-safe; never runs `work` inside this call.
    void post(std::function<void()> work);

    // What a worker keeps to post with; posting through it after the queue is gone is a
    // no-op.
    class Poster {
    public:
        void post(std::function<void()> work) const;

    private:
        friend class Win32UiQueue;
        struct State;
        std::shared_ptr<State> m_state;
    };
    Poster poster() const;

private:
    Poster m_poster;
};

} // namespace kelvane
