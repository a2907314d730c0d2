#pragma once

#include "SoundPort.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QThread;

namespace kelvane {

class SoundWorker;
struct SoundState;

// PlaySound over Qt Multimedia. WAV files are read and fed to a QAudioSink on an audio
// thread of our own: the whole file is heard (QSoundEffect cuts its last ~100 ms), a looped
// sound repeats without a gap, a stop or a new sound takes effect at once, and a broken
// file, a missing audio server or a server that stops answering never blocks the caller.
// The name is always taken as a file name.
class QtSoundPort final : public SoundPort {
public:
    QtSoundPort();
    ~QtSoundPort() override;
    QtSoundPort(const QtSoundPort&) = delete;
    QtSoundPort& operator=(const QtSoundPort&) = delete;

    void playSound(const std::optional<std::string>& name, std::uint32_t flags) override;

    // True when every call has been carried out and no sound plays (for tests and tools).
    bool isIdle() const;

private:
    std::shared_ptr<SoundState> m_state;
    QThread* m_thread;
    SoundWorker* m_worker;
};

} // namespace kelvane
