#include "QtTimerPort.h"

#include <QTimer>
#include <limits>

namespace kelvane {

namespace {

class QtPeriodicTimer final : public PeriodicTimer {
public:
    QtPeriodicTimer() {
        // A coarse timer may fire up to 5 % early and drifts by whole seconds an hour.
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_tick)
                m_tick();
        });
    }

    void start(std::uint32_t intervalMs, Tick tick) override {
        m_tick = std::move(tick);
        // QTimer takes an int; longer intervals than about 24 days are cut to that.
        const auto limit = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
        m_timer.start(static_cast<int>(intervalMs > limit ? limit : intervalMs));
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    Tick m_tick;
};

} // namespace

std::unique_ptr<PeriodicTimer> QtTimerPort::createTimer() {
    return std::make_unique<QtPeriodicTimer>();
}

} // namespace kelvane
