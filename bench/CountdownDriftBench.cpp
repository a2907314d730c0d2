// Runs a real countdown in the main window's tick timer and reports how far the ticks and
// the action are from where a perfect clock would put them.
//
//   countdown_drift_bench [seconds]      (default 600: ten minutes)
//
// The window's Timer1 is restarted together with the start command, so tick k is due at
// k * 1000 ms and the action (on tick N + 1) at (N + 1) * 1000 ms after the start.

#include "AlertSettings.h"
#include "ClockPort.h"
#include "GeneralSettings.h"
#include "MessageBoxPort.h"
#include "PowerActions.h"
#include "PowerPort.h"
#include "Scheduler.h"
#include "SoundPort.h"
#include "TForm1.h"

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
    std::uint32_t platformId() override { return 2; }
    bool enableShutdownPrivilege(std::uint32_t) override { return true; }
    void exitWindows(std::uint32_t, std::uint32_t) override {
        actionAtNs = m_clock.nsecsElapsed();
        QCoreApplication::quit();
    }
    SuspendEntry* lookupSuspendEntry(const std::string&, const std::string&) override {
        return nullptr;
    }
    void setFailureHandler(FailureHandler) override {}
    qint64 actionAtNs = -1;

private:
    QElapsedTimer& m_clock;
};

class SilentSound final : public SoundPort {
public:
    void playSound(const std::optional<std::string>&, std::uint32_t) override {}
};

class TickCount final : public TickCountPort {
public:
    std::uint32_t tickCount() override { return 0; }
};

class SilentMessages final : public MessageBoxPort {
public:
    void plainMessage(const std::string&, MessageType) override {}
    void messageD(const std::string&, MessageType) override {}
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;

    QElapsedTimer clock;
    RecordingPower power(clock);
    SilentSound sound;
    SilentMessages messages;
    AlertSettings alerts;
    alerts.setWarn(false);
    PowerActions actions(power, messages);
    Scheduler scheduler(actions, sound, alerts);
    GeneralSettings general;
    TickCount ticks;
    TForm1 form(TForm1::Parts{scheduler, general, messages, ticks});

    std::vector<qint64> tickErrorsUs;
    QObject::connect(&form.Timer1(), &QTimer::timeout, &form, [&] {
        const qint64 due = static_cast<qint64>(tickErrorsUs.size() + 1) * 1'000'000'000;
        tickErrorsUs.push_back((clock.nsecsElapsed() - due) / 1000);
    });

    scheduler.state() = SchedulerState{};
    scheduler.state().hours_left = static_cast<std::uint16_t>(seconds / 3600);
    scheduler.state().minutes_left = static_cast<std::int8_t>(seconds / 60 % 60);
    scheduler.state().seconds_left = static_cast<std::int8_t>(seconds % 60);
    clock.start();
    form.Timer1().start();
    scheduler.start_countdown(StartFrom::Button);
    std::printf("countdown of %d s running...\n", seconds);
    app.exec();

    const qint64 dueAction = static_cast<qint64>(seconds + 1) * 1'000'000'000;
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
