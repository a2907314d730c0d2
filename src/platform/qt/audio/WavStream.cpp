#include "WavStream.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace kelvane {

WavStream::WavStream(const QString& path, bool loop, QObject* parent)
    : QIODevice(parent)
    , m_file(path)
    , m_loop(loop) {
    // Only regular files: a FIFO or a device named like a sound would block or never end.
    if (!QFileInfo(path).isFile() || !m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return;
    m_header = WavHeader::parse(static_cast<std::uint64_t>(m_file.size()),
                                [this](std::uint64_t offset, unsigned char* out, std::size_t size) {
                                    if (!m_file.seek(static_cast<qint64>(offset)))
                                        return std::size_t{0};
                                    const qint64 n = m_file.read(reinterpret_cast<char*>(out),
                                                                 static_cast<qint64>(size));
                                    return n > 0 ? static_cast<std::size_t>(n) : std::size_t{0};
                                });
    if (m_header)
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

std::uint32_t WavStream::outputBytesPerFrame() const {
    const std::uint32_t sample =
        m_header->encoding == WavHeader::Encoding::Int24 ? 4 : m_header->bytesPerSample();
    return sample * m_header->channels;
}

qint64 WavStream::bytesAvailable() const {
    return (m_finished ? 0 : outputBytesPerFrame()) + QIODevice::bytesAvailable();
}

qint64 WavStream::readData(char* data, qint64 maxSize) {
    if (m_finished || !m_header)
        return 0;
    const qint64 frameBytes = outputBytesPerFrame();
    qint64 done = 0;
    while (!m_soundDone && maxSize - done >= frameBytes) {
        const qint64 got = readSamples(data + done, (maxSize - done) / frameBytes);
        if (got > 0) {
            done += got * frameBytes;
            continue;
        }
        // The end of the data, or the file shrank or failed under us.
        const bool emptyPass = m_position == 0;
        if (m_loop && !emptyPass) {
            m_position = 0;
            continue;
        }
        m_soundDone = true;
    }
    if (m_soundDone)
        done += readSilence(data + done, maxSize - done);
    return done;
}

qint64 WavStream::readSamples(char* data, qint64 frames) {
    const WavHeader& h = *m_header;
    const std::uint64_t left = h.frames() - m_position;
    frames = static_cast<qint64>(std::min<std::uint64_t>(left, static_cast<std::uint64_t>(frames)));
    if (frames == 0)
        return 0;
    const qint64 inFrame = h.bytesPerFrame();
    // Both within the file, whose size fits a qint64.
    const qint64 offset =
        static_cast<qint64>(h.dataOffset) + static_cast<qint64>(m_position) * inFrame;
    if (!m_file.seek(offset))
        return 0;
    qint64 got = 0;
    if (h.encoding != WavHeader::Encoding::Int24) {
        got = m_file.read(data, frames * inFrame);
    } else {
        m_scratch.resize(static_cast<qsizetype>(frames * inFrame));
        got = m_file.read(m_scratch.data(), frames * inFrame);
        // Little-endian 24-bit into the top three bytes of a 32-bit sample.
        const qint64 samples = std::max<qint64>(got, 0) / 3;
        const char* in = m_scratch.constData();
        for (qint64 i = 0; i < samples; ++i) {
            data[4 * i] = 0;
            std::memcpy(data + 4 * i + 1, in + 3 * i, 3);
        }
    }
    const qint64 whole = std::max<qint64>(got, 0) / inFrame;
    m_position += static_cast<std::uint64_t>(whole);
    m_framesRead += static_cast<std::uint64_t>(whole);
    return whole;
}

qint64 WavStream::readSilence(char* data, qint64 maxSize) {
    const qint64 frameBytes = outputBytesPerFrame();
    const qint64 n = std::min(m_tailBytes, maxSize) / frameBytes * frameBytes;
    // Unsigned 8-bit samples are silent at their middle value.
    std::memset(data, m_header->encoding == WavHeader::Encoding::UInt8 ? 0x80 : 0,
                static_cast<std::size_t>(n));
    m_tailBytes -= n;
    if (m_tailBytes < frameBytes)
        m_finished = true;
    return n;
}

qint64 WavStream::writeData(const char*, qint64) {
    return -1;
}

} // namespace kelvane
