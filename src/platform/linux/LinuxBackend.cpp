#include "Backend.h"
#include "DesktopKeepAwake.h"
#include "LinuxHostLookup.h"
#include "LinuxTickCount.h"
#include "LogindPower.h"
#include "PosixFileSystem.h"
#include "PosixFolders.h"
#include "QtSoundPort.h"
#include "QtTimerPort.h"
#include "SpeechdSpeechPort.h"
#include "TimedatedClock.h"
#include "XdgAutostart.h"

#include <QDBusConnection>

namespace kelvane {

namespace {

class LinuxBackend final : public Backend {
public:
    LinuxBackend()
        : m_power(QDBusConnection::systemBus(), QDBusConnection::sessionBus())
        , m_keepAwake(QDBusConnection::systemBus(), QDBusConnection::sessionBus())
        , m_sound(&QtSoundPort::playerFromModule)
        , m_speech(SpeechdSpeechPort::defaultOptions())
        , m_clock(QDBusConnection::systemBus(), &TimedatedClock::processHoldsSysTime,
                  TimedatedClock::systemRealtimeStepper()) {}

    PowerPort& power() override { return m_power; }
    KeepAwakePort& keepAwake() override { return m_keepAwake; }
    SoundPort& sound() override { return m_sound; }
    SpeechPort& speech() override { return m_speech; }
    AutostartPort& autostart() override { return m_autostart; }
    FileSystemPort& files() override { return m_files; }
    FolderPort& folders() override { return m_folders; }
    ClockPort& clock() override { return m_clock; }
    TickCountPort& tickCount() override { return m_tickCount; }
    TimerPort& timers() override { return m_timers; }
    HostLookupPort& hosts() override { return m_hosts; }
    RemoteAccessPort* remoteAccess() override { return nullptr; }

private:
    LogindPower m_power;
    DesktopKeepAwake m_keepAwake;
    QtSoundPort m_sound;
    SpeechdSpeechPort m_speech;
    XdgAutostart m_autostart;
    PosixFileSystem m_files;
    PosixFolders m_folders;
    TimedatedClock m_clock;
    LinuxTickCount m_tickCount;
    QtTimerPort m_timers;
    LinuxHostLookup m_hosts;
};

} // namespace

std::unique_ptr<Backend> createBackend() {
    return std::make_unique<LinuxBackend>();
}

} // namespace kelvane
