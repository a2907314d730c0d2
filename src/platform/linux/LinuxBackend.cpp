#include "Backend.h"
#include "DeferredSocket.h"
#include "DesktopIdle.h"
#include "DesktopKeepAwake.h"
#include "DesktopNotices.h"
#include "LinuxHostLookup.h"
#include "LinuxTickCount.h"
#include "LogindPower.h"
#include "ModuleLoader.h"
#include "PidfdProcessWatch.h"
#include "PosixFileSystem.h"
#include "PosixFolders.h"
#include "PosixTimeZone.h"
#include "ProcLoad.h"
#include "QtSoundPort.h"
#include "QtTimerPort.h"
#include "QtXcbConnection.h"
#include "SpeechdSpeechPort.h"
#include "ThreadRunner.h"
#include "TimedatedClock.h"
#include "XdgAutostart.h"

#include <QDBusConnection>
#include <QString>
#include <QtGlobal>

namespace kelvane {

namespace {

// The network module's socket (kelvane-network); nullptr, with a warning on the log, when the
// module cannot be loaded.
std::unique_ptr<DatagramSocket> socketFromModule() {
    using CreateSocket = DatagramSocket* (*)();
    QString error;
    const auto create = reinterpret_cast<CreateSocket>(
        ModuleLoader::resolve(ModuleLoader::kTimeServerSocket, &error));
    if (!create) {
        qWarning("kelvane: no time server socket: %s", qPrintable(error));
        return nullptr;
    }
    return std::unique_ptr<DatagramSocket>(create());
}

class LinuxBackend final : public Backend {
public:
    LinuxBackend()
        : m_power(QDBusConnection::systemBus(), QDBusConnection::sessionBus())
        , m_keepAwake(QDBusConnection::systemBus(), QDBusConnection::sessionBus())
        , m_notices(QDBusConnection::sessionBus())
        , m_sound(&QtSoundPort::playerFromModule)
        , m_speech(SpeechdSpeechPort::defaultOptions())
        , m_clock(QDBusConnection::systemBus(), &TimedatedClock::processHoldsSysTime,
                  TimedatedClock::systemRealtimeStepper())
        , m_timeServerSocket(&socketFromModule) {}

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
    RemoteAccessPort* remoteAccess() override { return nullptr; }
    NoticePort& notices() override { return m_notices; }
    IdlePort* idle() override {
        if (!m_idle)
            m_idle = std::make_unique<DesktopIdle>(
                DesktopIdle::desktopSources(QDBusConnection::sessionBus()));
        return m_idle.get();
    }
    ProcessWatchPort* processes() override {
        if (!m_processes)
            m_processes = std::make_unique<PidfdProcessWatch>(qtXcbConnection());
        return m_processes.get();
    }
    LoadPort* load() override { return &m_load; }

private:
    LogindPower m_power;
    DesktopKeepAwake m_keepAwake;
    DesktopNotices m_notices;
    QtSoundPort m_sound;
    SpeechdSpeechPort m_speech;
    XdgAutostart m_autostart;
    PosixFileSystem m_files;
    PosixFolders m_folders;
    TimedatedClock m_clock;
    PosixTimeZone m_timeZone;
    LinuxTickCount m_tickCount;
    QtTimerPort m_timers;
    LinuxHostLookup m_hosts;
    ThreadRunner m_lookups;
    // Made from the network module at its first connect.
    DeferredSocket m_timeServerSocket;
    std::unique_ptr<DesktopIdle> m_idle;
    std::unique_ptr<PidfdProcessWatch> m_processes;
    ProcLoad m_load;
};

} // namespace

std::unique_ptr<Backend> createBackend() {
    return std::make_unique<LinuxBackend>();
}

} // namespace kelvane
