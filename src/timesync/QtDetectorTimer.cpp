#include "QtDetectorTimer.h"

#include <limits>

namespace kelvane {

QtDetectorTimer::QtDetectorTimer() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (m_tick)
            m_tick();
    });
}

void QtDetectorTimer::start(std::uint32_t intervalMs, std::function<void()> tick) {
    m_tick = std::move(tick);
    // QTimer takes an int; longer intervals than about 24 days are cut to that.
    const auto limit = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
    m_timer.start(static_cast<int>(intervalMs > limit ? limit : intervalMs));
}

void QtDetectorTimer::stop() {
    m_timer.stop();
}

} // namespace kelvane
