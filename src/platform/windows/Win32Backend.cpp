#include "Backend.h"
#include "Win32AutostartPort.h"
#include "Win32ClockPort.h"
#include "Win32FileSystem.h"
#include "Win32Folders.h"
#include "Win32HostLookupPort.h"
#include "Win32IdlePort.h"
#include "Win32KeepAwake.h"
#include "Win32LoadPort.h"
#include "Win32PowerPort.h"
#include "Win32ProcessWatch.h"
#include "Win32RemoteAccessPort.h"
#include "Win32SoundPort.h"
#include "Win32SpeechPort.h"
#include "Win32ThreadRunner.h"
#include "Win32TickCountPort.h"
#include "Win32TimeZone.h"
#include "Win32TimerPort.h"
#include "WinsockDatagramSocket.h"

#include <memory>

namespace kelvane {

namespace {

// Made on the user-interface thread, after COM has been initialised there (the speech
// object needs it), since the timers belong to the thread that makes them.
class Win32Backend final : public Backend {
public:
    PowerPort& power() override { return m_power; }
    KeepAwakePort& keepAwake() override { return m_keepAwake; }
    SoundPort& sound() override { return m_sound; }
    SpeechPort& speech() override { return m_speech; }
    AutostartPort& autostart() override { return m_autostart; }
    FileSystemPort& files() override { return m_files; }
    FolderPort& folders() override { return m_folders; }
    ClockPort& clock() override { return m_clock; }
    TimeZonePort& timeZone() override { return m_timeZone; }
    TickCountPort& tickCount() override { return m_tickCount; }
    TimerPort& timers() override { return m_timers; }
    HostLookupPort& hosts() override { return m_hosts; }
    BackgroundRunner& lookupThread() override { return m_lookups; }
    DatagramSocket& timeServerSocket() override { return m_timeServerSocket; }
    RemoteAccessPort* remoteAccess() override { return &m_remoteAccess; }
    // Made on first use, on the user-interface thread, where their answers come.
    IdlePort* idle() override {
        if (!m_idle)
            m_idle = std::make_unique<Win32IdlePort>();
        return m_idle.get();
    }
    ProcessWatchPort* processes() override {
        if (!m_processes)
            m_processes = std::make_unique<Win32ProcessWatch>();
        return m_processes.get();
    }
    LoadPort* load() override { return &m_load; }

private:
    Win32PowerPort m_power;
    Win32KeepAwake m_keepAwake;
    Win32SoundPort m_sound;
    Win32SpeechPort m_speech;
    Win32AutostartPort m_autostart;
    Win32FileSystem m_files;
    Win32Folders m_folders;
    Win32ClockPort m_clock;
    Win32TimeZone m_timeZone;
    Win32TickCountPort m_tickCount;
    Win32TimerPort m_timers;
    Win32HostLookupPort m_hosts;
    Win32ThreadRunner m_lookups;
    WinsockDatagramSocket m_timeServerSocket;
    Win32RemoteAccessPort m_remoteAccess;
    std::unique_ptr<Win32IdlePort> m_idle;
    std::unique_ptr<Win32ProcessWatch> m_processes;
    Win32LoadPort m_load;
};

} // namespace

std::unique_ptr<Backend> createBackend() {
    return std::make_unique<Win32Backend>();
}

} // namespace kelvane
