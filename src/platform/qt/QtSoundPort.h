#pragma once

#include "SoundPlayer.h"
#include "SoundPort.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QObject;
class QThread;

namespace kelvane {

struct SoundState;

// PlaySound over Qt Multimedia. WAV files are read and fed to a QAudioSink on an audio
// thread of our own: the whole file is heard (QSoundEffect cuts its last ~100 ms), a looped
// sound repeats without a gap, a stop or a new sound takes effect at once, and a broken
// file, a missing audio server or a server that stops answering never blocks the caller.
// The name is always taken as a file name.
//
// Nothing of it runs before the first call: the audio thread starts then, and makes its
// player there (the program's is in the audio module, so Qt Multimedia and the audio
// server's libraries are only loaded for the first sound).
class QtSoundPort final : public SoundPort {
public:
    explicit QtSoundPort(SoundPlayerFactory makePlayer);
    ~QtSoundPort() override;
    QtSoundPort(const QtSoundPort&) = delete;
    QtSoundPort& operator=(const QtSoundPort&) = delete;

    // The program's player: the SoundWorker of the module kelvane-audio (ModuleLoader);
    // nullptr, with a warning on the log, when the module cannot be loaded.
    static std::unique_ptr<SoundPlayer> playerFromModule(std::shared_ptr<SoundState> state);

    void playSound(const std::optional<std::string>& name, std::uint32_t flags) override;

    // True when every call has been carried out and no sound plays (for tests and tools).
    bool isIdle() const;
    // Whether the audio thread has been started (by a first call).
    bool hasStarted() const { return m_thread != nullptr; }

private:
    class AudioHome;
    void start();

    SoundPlayerFactory m_makePlayer;
    std::shared_ptr<SoundState> m_state;
    QThread* m_thread = nullptr;
    AudioHome* m_home = nullptr; // lives on the audio thread
};

} // namespace kelvane
