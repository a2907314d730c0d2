#pragma once

#include "SoundPlayer.h"
#include "SoundState.h"

#include <QAudio>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>

class QAudioSink;

namespace kelvane {

class WavStream;

// Plays WAV files through a QAudioSink on the thread it lives on (QtSoundPort's audio
// thread), so no wait on the audio server ever reaches the caller's thread.
class SoundWorker final : public QObject, public SoundPlayer {
    Q_OBJECT
public:
    explicit SoundWorker(std::shared_ptr<SoundState> state);
    ~SoundWorker() override;

    // Stops what plays, then plays `path` once or looped. An empty path only stops. A call
    // made while an earlier one is still being carried out (Qt's sink may run the event
    // loop while it closes) is carried out right after it, in order.
    void play(const QString& path, bool loop) override;

    // A SoundPlayerFactory.
    static std::unique_ptr<SoundPlayer> create(std::shared_ptr<SoundState> state);

private:
    struct Request {
        QString path;
        bool loop;
    };

    void playNow(const Request& request);
    void stop();
    void onStateChanged(QAudio::State state);
    void checkProgress();

    std::shared_ptr<SoundState> m_state;
    std::unique_ptr<QAudioSink> m_sink;
    std::unique_ptr<WavStream> m_stream;
    std::optional<Request> m_next;
    bool m_busy = false;
    QTimer m_watchdog;
    std::uint64_t m_lastFrames = 0;
    int m_stalledChecks = 0;
};

} // namespace kelvane
