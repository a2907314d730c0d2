// The countdown's memory over its longest run and over many commands: the resident set size
// of the process before and after the 900 hours of the longest countdown are ticked through
// (3,240,001 ticks on a timer that ticks on demand) and after each 10,000 cycles of start,
// tick, pause, tick, start, tick, cancel, tick.
//
//   countdown_memory_bench [rounds]      (default 5 rounds of 10,000 cycles)
//
// The ports record nothing, so what grows is the countdown's. The test of the same runs
// (tests/faults/CountdownEnduranceTest.cpp) checks the ticks; its sanitizer run, the leaks.

#include "AlertSettings.h"
#include "KeepAwakePort.h"
#include "MessageBoxPort.h"
#include "PowerActions.h"
#include "PowerPort.h"
#include "Scheduler.h"
#include "SoundPort.h"
#include "TimerPort.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using namespace kelvane;

class SilentPower final : public PowerPort {
public:
    std::optional<Refusal> request(const PowerRequest&) override {
        ++exits;
        return std::nullopt;
    }
    void setFailureHandler(FailureHandler) override {}
    void afterPendingRequests(std::uint32_t, std::function<void()> then) override { then(); }
    int exits = 0;
};

class SilentMessages final : public MessageBoxPort {
public:
    void plainMessage(const std::string&, MessageType) override {}
    void skinnedMessage(const std::string&, MessageType) override {}
    void postSkinnedMessage(const std::string&, MessageType) override {}
};

class SilentSound final : public SoundPort {
public:
    void playSound(const std::optional<std::string>&, std::uint32_t) override {}
};

class SilentKeepAwake final : public KeepAwakePort {
public:
    void keepAwake(const std::string&) override {}
    void allowSleep(std::function<void()> released) override {
        if (released)
            released();
    }
};

// A timer that ticks when told.
class ManualTimer final : public PeriodicTimer {
public:
    void start(std::uint32_t, Tick tick) override {
        m_tick = std::move(tick);
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    void fire() {
        if (m_active)
            m_tick();
    }

private:
    Tick m_tick;
    bool m_active = false;
};

class ManualTimers final : public TimerPort {
public:
    std::unique_ptr<PeriodicTimer> createTimer() override {
        auto timer = std::make_unique<ManualTimer>();
        last = timer.get();
        return timer;
    }
    ManualTimer* last = nullptr;
};

// Resident set size in KiB (/proc/self/status, VmRSS).
long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

double secondsSince(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    SilentPower power;
    SilentMessages messages;
    SilentSound sound;
    SilentKeepAwake keepAwake;
    AlertSettings alerts;
    ManualTimers timers;
    PowerActions actions(power, messages);
    Scheduler scheduler(actions, sound, keepAwake, alerts, timers);
    ManualTimer& tick = *timers.last;
    scheduler.resetFromMinuteAtCreation();
    scheduler.showTimeWithTwoDigits();
    scheduler.alignActionWithCheckedRadio();

    const long atStart = residentKiB();
    std::printf("RSS at start: %ld KiB\n", atStart);

    scheduler.hoursEdit().setValue(900);
    scheduler.minutesEdit().setValue(0);
    scheduler.startCountdown(StartFrom::Button);
    auto began = std::chrono::steady_clock::now();
    int ticks = 0;
    while (power.exits == 0) {
        tick.fire();
        ++ticks;
    }
    std::printf("900 hours: %d ticks to the action in %.2f s; RSS %ld KiB\n", ticks,
                secondsSince(began), residentKiB());

    scheduler.hoursEdit().setValue(0);
    scheduler.minutesEdit().setValue(5);
    scheduler.cancelCountdown();
    for (int round = 1; round <= rounds; ++round) {
        began = std::chrono::steady_clock::now();
        for (int cycle = 0; cycle < 10000; ++cycle) {
            scheduler.startCountdown(StartFrom::Button);
            tick.fire();
            scheduler.pauseCountdown();
            tick.fire();
            scheduler.startCountdown(StartFrom::Tray);
            tick.fire();
            scheduler.cancelCountdown();
            tick.fire();
        }
        std::printf("10,000 cycles, round %d: %.3f s; RSS %ld KiB\n", round, secondsSince(began),
                    residentKiB());
    }
    std::printf("RSS growth since the start: %ld KiB\n", residentKiB() - atStart);
    return 0;
}
