#pragma once

#include "Backend.h"
#include "ClockPort.h"
#include "DeferredSocket.h"
#include "FakeAutostartPort.h"
#include "FakeKeepAwake.h"
#include "FakePowerPort.h"
#include "FakeSoundPort.h"
#include "FakeSpeechPort.h"
#include "FakeTickCount.h"
#include "FakeTimerPort.h"
#include "HostLookupPort.h"
#include "PosixFileSystem.h"
#include "PosixFolders.h"
#include "PosixTimeZone.h"
#include "ThreadRunner.h"

#include <atomic>
#include <stdexcept>

namespace kelvane::testing {

class StillClock final : public ClockPort {
public:
    CalendarTime utcNow() override { return {2026, 12, 22, 10, 0, 0, 0}; }
    CalendarTime localNow() override { return {2026, 12, 22, 11, 0, 0, 0}; }
    void stepClock(std::int64_t, SetDone done) override { done({true, {}}); }
};

class OneAddress final : public HostLookupPort {
public:
    std::optional<std::string> hostName() override { return "kelvane-test"; }
    std::optional<std::vector<std::string>> lookupIPv4(const std::string&) override {
        if (failing)
            throw std::runtime_error("resolver exploded");
        return std::vector<std::string>{"192.0.2.7"};
    }
    // Read on the detector's lookup thread.
    std::atomic<bool> failing{false};
};

// Every port of the program as a fake, but real files, the real time zone and the real lookup
// thread; the power port may be a real one.
class FakeBackend final : public Backend {
public:
    // The power port from here on, instead of the fake one.
    void usePower(PowerPort& power) { m_usedPower = &power; }
    FakePowerPort& fakePower() { return m_power; }
    FakeTimerPort& fakeTimers() { return m_timers; }
    OneAddress& addresses() { return m_hosts; }
    FakeTickCount& ticks() { return m_ticks; }

    PowerPort& power() override { return m_usedPower ? *m_usedPower : m_power; }
    KeepAwakePort& keepAwake() override { return m_keepAwake; }
    SoundPort& sound() override { return m_sound; }
    SpeechPort& speech() override { return m_speech; }
    AutostartPort& autostart() override { return m_autostart; }
    FileSystemPort& files() override { return m_files; }
    FolderPort& folders() override { return m_folders; }
    ClockPort& clock() override { return m_clock; }
    TimeZonePort& timeZone() override { return m_timeZone; }
    TickCountPort& tickCount() override { return m_ticks; }
    TimerPort& timers() override { return m_timers; }
    HostLookupPort& hosts() override { return m_hosts; }
    BackgroundRunner& lookupThread() override { return m_lookups; }
    DatagramSocket& timeServerSocket() override { return m_socket; }
    RemoteAccessPort* remoteAccess() override { return nullptr; }

private:
    PowerPort* m_usedPower = nullptr;
    FakePowerPort m_power;
    FakeKeepAwake m_keepAwake;
    FakeSoundPort m_sound;
    FakeSpeechPort m_speech;
    FakeAutostartPort m_autostart;
    PosixFileSystem m_files;
    PosixFolders m_folders;
    StillClock m_clock;
    PosixTimeZone m_timeZone;
    FakeTickCount m_ticks;
    FakeTimerPort m_timers;
    OneAddress m_hosts;
    ThreadRunner m_lookups;
    // No time server: a connect fails as without the socket library.
    DeferredSocket m_socket{[] { return nullptr; }};
};

} // namespace kelvane::testing
