#pragma once

#include "NoticePort.h"

#include <memory>

namespace kelvane {

class AutostartPort;
class BackgroundRunner;
class ClockPort;
class DatagramSocket;
class FileSystemPort;
class FolderPort;
class HostLookupPort;
class IdlePort;
class KeepAwakePort;
class LoadPort;
class PowerPort;
class ProcessWatchPort;
class RemoteAccessPort;
class SoundPort;
class SpeechPort;
class TickCountPort;
class TimeZonePort;
class TimerPort;

// The host's adapters of every port, made once at start-up by the backend CMake picked.
class Backend {
public:
    virtual ~Backend() = default;
    virtual PowerPort& power() = 0;
    virtual KeepAwakePort& keepAwake() = 0;
    virtual SoundPort& sound() = 0;
    virtual SpeechPort& speech() = 0;
    virtual AutostartPort& autostart() = 0;
    virtual FileSystemPort& files() = 0;
    virtual FolderPort& folders() = 0;
    virtual ClockPort& clock() = 0;
    virtual TimeZonePort& timeZone() = 0;
    virtual TickCountPort& tickCount() = 0;
    virtual TimerPort& timers() = 0;
    virtual HostLookupPort& hosts() = 0;
    // The thread the internet detector looks host names up on; it outlives the detector.
    virtual BackgroundRunner& lookupThread() = 0;
    // The System time page's socket (made when it first connects where that loads a library).
    virtual DatagramSocket& timeServerSocket() = 0;
    // nullptr where the system keeps no remote-access flag.
    virtual RemoteAccessPort* remoteAccess() = 0;
    // The desktop's notices; none by default (the program's windows are seen there).
    virtual NoticePort& notices() { return m_noNotices; }
    // What the triggers read, made on first use; nullptr where the host cannot tell (the
    // trigger says so).
    virtual IdlePort* idle() { return nullptr; }
    virtual ProcessWatchPort* processes() { return nullptr; }
    virtual LoadPort* load() { return nullptr; }

private:
    NoNotices m_noNotices;
};

// The backend of this build's host.
std::unique_ptr<Backend> createBackend();

} // namespace kelvane
