#include "Win32ThreadRunner.h"

namespace kelvane {

Win32ThreadRunner::Win32ThreadRunner()
    : m_worker([this] { workLoop(); }) {}

Win32ThreadRunner::~Win32ThreadRunner() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_items.clear();
    }
    m_wake.notify_all();
    m_worker.join();
}

void Win32ThreadRunner::run(std::function<void()> work, std::function<void()> done) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_items.push_back({std::move(work), std::move(done)});
    }
    m_wake.notify_one();
}

void Win32ThreadRunner::workLoop() {
    const Win32UiQueue::Poster results = m_results.poster();
    for (;;) {
        Item item;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_items.empty(); });
            if (m_stopping)
                return;
            item = std::move(m_items.front());
            m_items.pop_front();
        }
        if (item.work)
            item.work();
        results.post(std::move(item.done));
    }
}

} // namespace kelvane
