#include "ThreadRunner.h"

#include <QMetaObject>

namespace kelvane {

ThreadRunner::ThreadRunner(int threads) {
    m_pool.setMaxThreadCount(threads);
}

ThreadRunner::~ThreadRunner() {
    m_pool.waitForDone();
}

void ThreadRunner::run(std::function<void()> work, std::function<void()> done) {
    QObject* results = &m_results;
    m_pool.start([results, work = std::move(work), done = std::move(done)]() mutable {
        work();
        QMetaObject::invokeMethod(results, std::move(done), Qt::QueuedConnection);
    });
}

} // namespace kelvane
