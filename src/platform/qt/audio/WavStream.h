#pragma once

#include "WavHeader.h"

#include <QFile>
#include <QIODevice>
#include <cstdint>
#include <optional>

namespace kelvane {

// The samples of a WAV file as a sequential device for an audio sink in pull mode, in the
// sink's encoding (24-bit samples widened to 32 bits). Looping, it starts over at the end of
// the data, without a gap. Once, it follows the last sample with `tailBytes` of silence
// and then ends: a sink drops what it still buffers when it stops, so the silence is what
// gets dropped, not the end of the sound.
class WavStream final : public QIODevice {
    Q_OBJECT
public:
    // Opens `path` and reads its header; isValid() tells whether it can be played.
    WavStream(const QString& path, bool loop, QObject* parent = nullptr);

    bool isValid() const { return m_header.has_value(); }
    const WavHeader& header() const { return *m_header; }
    std::uint32_t outputBytesPerFrame() const;

    void setTailBytes(qint64 bytes) { m_tailBytes = bytes; }
    // True once the sound and its tail have been read.
    bool isFinished() const { return m_finished; }
    // Frames of the file handed to the sink so far.
    std::uint64_t framesRead() const { return m_framesRead; }

    bool isSequential() const override { return true; }
    // Never at its end for the sink, even once finished: Qt 6.4's PulseAudio sink answers an
    // underflow at the end of its source by draining the stream with a pointer to itself,
    // from the server's thread, and does not cancel that drain when it closes; a drain that
    // completes after the sink is gone crashes the program (seen on a loaded machine). Not
    // at its end, the source gets no drain; the sink still goes idle once the tail is read,
    // and isFinished() tells the end.
    bool atEnd() const override { return false; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    qint64 readSamples(char* data, qint64 frames);
    qint64 readSilence(char* data, qint64 maxSize);

    QFile m_file;
    std::optional<WavHeader> m_header;
    bool m_loop;
    qint64 m_tailBytes = 0;
    std::uint64_t m_position = 0; // frames into the data chunk
    std::uint64_t m_framesRead = 0;
    bool m_soundDone = false;
    bool m_finished = false;
    QByteArray m_scratch;
};

} // namespace kelvane
