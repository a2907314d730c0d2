#include "SoundWorker.h"

#include "WavStream.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <limits>
#include <utility>

namespace kelvane {

namespace {

// Small enough that a stop or a new sound is heard at once, large enough that the sink never
// runs dry while this thread waits for the server.
constexpr int kBufferMs = 100;
// Silence after a one-shot sound on top of the sink's buffer: the server's own block.
constexpr int kTailMarginMs = 50;
// A sink that takes no data for this long (a server that hangs) is given up.
constexpr int kWatchdogMs = 250;
constexpr int kStalledChecksLimit = 8;

std::optional<QAudioFormat> formatOf(const WavStream& stream) {
    const WavHeader& h = stream.header();
    if (h.sampleRate > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    QAudioFormat format;
    format.setSampleRate(static_cast<int>(h.sampleRate));
    format.setChannelCount(h.channels);
    switch (h.encoding) {
    case WavHeader::Encoding::UInt8:
        format.setSampleFormat(QAudioFormat::UInt8);
        break;
    case WavHeader::Encoding::Int16:
        format.setSampleFormat(QAudioFormat::Int16);
        break;
    case WavHeader::Encoding::Int24:
    case WavHeader::Encoding::Int32:
        format.setSampleFormat(QAudioFormat::Int32);
        break;
    case WavHeader::Encoding::Float32:
        format.setSampleFormat(QAudioFormat::Float);
        break;
    }
    format.setChannelConfig(QAudioFormat::defaultChannelConfigForChannelCount(h.channels));
    return format;
}

} // namespace

SoundWorker::SoundWorker(std::shared_ptr<SoundState> state)
    : m_state(std::move(state))
    , m_watchdog(this) {
    m_watchdog.setInterval(kWatchdogMs);
    connect(&m_watchdog, &QTimer::timeout, this, &SoundWorker::checkProgress);
}

SoundWorker::~SoundWorker() {
    stop();
}

void SoundWorker::play(const QString& path, bool loop) {
    stop();
    if (path.isEmpty())
        return;
    auto stream = std::make_unique<WavStream>(path, loop);
    if (!stream->isValid())
        return;
    const std::optional<QAudioFormat> format = formatOf(*stream);
    // Without a server Qt lists no output; a sink on it would claim to play forever.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (!format || device.isNull() || !device.isFormatSupported(*format))
        return;

    auto sink = std::make_unique<QAudioSink>(device, *format);
    sink->setBufferSize(format->bytesForDuration(qint64{kBufferMs} * 1000));
    connect(sink.get(), &QAudioSink::stateChanged, this, &SoundWorker::onStateChanged);
    m_stream = std::move(stream);
    m_sink = std::move(sink);
    m_state->playing = true;
    m_sink->start(m_stream.get());
    if (m_sink->state() == QAudio::StoppedState || m_sink->error() != QAudio::NoError) {
        stop();
        return;
    }
    // Everything up to a full buffer past the last sample has then left the sink.
    m_stream->setTailBytes(m_sink->bufferSize() +
                           format->bytesForDuration(qint64{kTailMarginMs} * 1000));
    m_lastFrames = 0;
    m_stalledChecks = 0;
    m_watchdog.start();
}

void SoundWorker::stop() {
    m_watchdog.stop();
    if (m_sink) {
        m_sink->disconnect(this);
        m_sink->stop();
        m_sink.reset();
    }
    m_stream.reset();
    m_state->playing = false;
}

void SoundWorker::onStateChanged(QAudio::State state) {
    if (!m_sink)
        return;
    const bool failed = state == QAudio::StoppedState && m_sink->error() != QAudio::NoError;
    // Idle before the end is an underrun: the sink pulls again by itself.
    const bool ended = state == QAudio::IdleState && m_stream->isFinished();
    if (failed || ended) {
        // Not from inside the sink's own signal.
        QMetaObject::invokeMethod(
            this,
            [this, sink = m_sink.get()] {
                if (m_sink.get() == sink)
                    stop();
            },
            Qt::QueuedConnection);
    }
}

void SoundWorker::checkProgress() {
    if (!m_stream)
        return;
    const std::uint64_t frames = m_stream->framesRead();
    if (frames != m_lastFrames || m_stream->isFinished()) {
        m_lastFrames = frames;
        m_stalledChecks = 0;
    } else if (++m_stalledChecks >= kStalledChecksLimit) {
        stop();
    }
}

} // namespace kelvane
