#pragma once

#include "BackgroundRunner.h"
#include "Win32UiQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace kelvane {

// Runs work on one worker thread of its own, one item after another, and each result on the
// thread that made the runner (the user-interface thread) through a Win32UiQueue. The
// destructor waits for the item that runs; items not started and results not yet delivered
// are dropped.
class Win32ThreadRunner final : public BackgroundRunner {
public:
    Win32ThreadRunner();
    ~Win32ThreadRunner() override;
    Win32ThreadRunner(const Win32ThreadRunner&) = delete;
    Win32ThreadRunner& operator=(const Win32ThreadRunner&) = delete;

    void run(std::function<void()> work, std::function<void()> done) override;

private:
    struct Item {
        std::function<void()> work;
        std::function<void()> done;
    };
    void workLoop();

    Win32UiQueue m_results;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Item> m_items;
    bool m_stopping = false;
    std::thread m_worker;
};

} // namespace kelvane
