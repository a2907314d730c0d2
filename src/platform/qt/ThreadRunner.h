#pragma once

#include "BackgroundRunner.h"

#include <QObject>
#include <QThreadPool>

namespace kelvane {

// Runs work on a thread of its own pool and the result on the thread it was created on
// (the user-interface thread). Its destructor waits for running work; results not yet
// delivered are dropped.
class ThreadRunner final : public BackgroundRunner {
public:
    // `threads` work items may run at the same time.
    explicit ThreadRunner(int threads = 1);
    ~ThreadRunner() override;
    ThreadRunner(const ThreadRunner&) = delete;
    ThreadRunner& operator=(const ThreadRunner&) = delete;

    void run(std::function<void()> work, std::function<void()> done) override;

private:
    QThreadPool m_pool;
    // Receives the results; queued results die with it.
    QObject m_results;
};

} // namespace kelvane
