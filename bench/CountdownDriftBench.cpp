// Runs a real countdown on the scheduler's tick timer (Qt's, as the program has it) beside the
// main window and reports how far the ticks and the action are from where a perfect clock
// would put them.
//
//   countdown_drift_bench [seconds]      (default 600: ten minutes)
//
// Tick k is due k * 1000 ms after the tick timer started, and the action (on tick N + 1) at
// (N + 1) * 1000 ms.

#include "AlertSettings.h"
#include "ClockPort.h"
#include "GeneralSettings.h"
#include "KeepAwakePort.h"
#include "MainWindow.h"
#include "MessageBoxPort.h"
#include "PowerActions.h"
#include "PowerPort.h"
#include "QtTimerPort.h"
#include "Scheduler.h"
#include "SoundPort.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using namespace kelvane;

class RecordingPower final : public PowerPort {
public:
    explicit RecordingPower(QElapsedTimer& clock)
        : m_clock(clock) {}
    std::optional<Refusal> request(const PowerRequest&) override {
        actionAtNs = m_clock.nsecsElapsed();
        QCoreApplication::quit();
        return std::nullopt;
    }
    void setFailureHandler(FailureHandler) override {}
    void afterPendingRequests(std::uint32_t, std::function<void()> then) override { then(); }
    qint64 actionAtNs = -1;

private:
    QElapsedTimer& m_clock;
};

// Qt's timers, with the time of each tick measured against the timer's start.
class MeasuredTimers final : public TimerPort {
public:
    explicit MeasuredTimers(QElapsedTimer& clock)
        : m_clock(clock) {}

    std::unique_ptr<PeriodicTimer> createTimer() override {
        return std::make_unique<Timer>(m_qt.createTimer(), *this);
    }

    qint64 startedAtNs = -1;
    std::vector<qint64> tickErrorsUs;

private:
    class Timer final : public PeriodicTimer {
    public:
        Timer(std::unique_ptr<PeriodicTimer> inner, MeasuredTimers& owner)
            : m_inner(std::move(inner))
            , m_owner(owner) {}
        void start(std::uint32_t intervalMs, Tick tick) override {
            m_owner.startedAtNs = m_owner.m_clock.nsecsElapsed();
            m_owner.tickErrorsUs.clear();
            m_inner->start(intervalMs, [this, tick = std::move(tick)] {
                std::vector<qint64>& errors = m_owner.tickErrorsUs;
                const qint64 due =
                    m_owner.startedAtNs + static_cast<qint64>(errors.size() + 1) * 1'000'000'000;
                errors.push_back((m_owner.m_clock.nsecsElapsed() - due) / 1000);
                tick();
            });
        }
        void stop() override { m_inner->stop(); }
        bool isActive() const override { return m_inner->isActive(); }

    private:
        std::unique_ptr<PeriodicTimer> m_inner;
        MeasuredTimers& m_owner;
    };

    QElapsedTimer& m_clock;
    QtTimerPort m_qt;
};

class StaysAwake final : public KeepAwakePort {
public:
    void keepAwake(const std::string&) override {}
    void allowSleep(std::function<void()> released) override {
        if (released)
            released();
    }
};

class SilentSound final : public SoundPort {
public:
    void playSound(const std::optional<std::string>&, std::uint32_t) override {}
};

class TickCount final : public TickCountPort {
public:
    std::uint64_t tickCount() override { return 0; }
};

class SilentMessages final : public MessageBoxPort {
public:
    void plainMessage(const std::string&, MessageType) override {}
    void skinnedMessage(const std::string&, MessageType) override {}
    void postSkinnedMessage(const std::string&, MessageType) override {}
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;

    QElapsedTimer clock;
    clock.start();
    RecordingPower power(clock);
    MeasuredTimers timers(clock);
    SilentSound sound;
    SilentMessages messages;
    AlertSettings alerts;
    alerts.setWarningEnabled(false);
    PowerActions actions(power, messages);
    StaysAwake awake;
    Scheduler scheduler(actions, sound, awake, alerts, timers);
    GeneralSettings general;
    TickCount ticks;
    MainWindow form(MainWindow::Parts{scheduler, general, messages, ticks});

    scheduler.startCountdownFor(static_cast<std::uint32_t>(seconds));
    std::printf("countdown of %d s running...\n", seconds);
    app.exec();

    const std::vector<qint64>& tickErrorsUs = timers.tickErrorsUs;
    const qint64 dueAction = timers.startedAtNs + static_cast<qint64>(seconds + 1) * 1'000'000'000;
    std::vector<qint64> sorted = tickErrorsUs;
    std::sort(sorted.begin(), sorted.end());
    const auto percentile = [&](double p) {
        return sorted[static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1))];
    };
    std::printf("ticks: %zu\n", tickErrorsUs.size());
    std::printf("action error vs (N+1) s: %+.3f ms\n",
                static_cast<double>(power.actionAtNs - dueAction) / 1e6);
    std::printf("drift of the last tick: %+.3f ms\n",
                static_cast<double>(tickErrorsUs.back()) / 1e3);
    std::printf(
        "tick lateness: median %+.3f ms, p99 %+.3f ms, worst %+.3f ms, min %+.3f ms\n",
        static_cast<double>(percentile(0.5)) / 1e3, static_cast<double>(percentile(0.99)) / 1e3,
        static_cast<double>(sorted.back()) / 1e3, static_cast<double>(sorted.front()) / 1e3);
    return 0;
}
