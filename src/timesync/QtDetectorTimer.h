#pragma once

#include "DetectorTimer.h"

#include <QTimer>

namespace kelvane {

// The detector's polling timer: a QTimer of the thread it was created on (the user-interface
// thread).
class QtDetectorTimer final : public DetectorTimer {
public:
    QtDetectorTimer();
    void start(std::uint32_t intervalMs, std::function<void()> tick) override;
    void stop() override;
    bool isActive() const { return m_timer.isActive(); }
    int interval() const { return m_timer.interval(); }

private:
    QTimer m_timer;
    std::function<void()> m_tick;
};

} // namespace kelvane
