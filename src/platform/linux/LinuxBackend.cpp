#include "Backend.h"

#include "LogindPower.h"
#include "PosixFileSystem.h"
#include "QtSoundPort.h"
#include "SpeechdSpeechPort.h"
#include "XdgAutostart.h"

#include <QDBusConnection>

namespace kelvane {

namespace {

class LinuxBackend final : public Backend {
public:
    LinuxBackend()
        : m_power(QDBusConnection::systemBus(), QDBusConnection::sessionBus()),
          m_speech(SpeechdSpeechPort::defaultOptions()) {}

    PowerPort& power() override { return m_power; }
    SoundPort& sound() override { return m_sound; }
    SpeechPort& speech() override { return m_speech; }
    AutostartPort& autostart() override { return m_autostart; }
    FileSystemPort& files() override { return m_files; }

private:
    LogindPower m_power;
    QtSoundPort m_sound;
    SpeechdSpeechPort m_speech;
    XdgAutostart m_autostart;
    PosixFileSystem m_files;
};

} // namespace

std::unique_ptr<Backend> createBackend() { return std::make_unique<LinuxBackend>(); }

} // namespace kelvane
