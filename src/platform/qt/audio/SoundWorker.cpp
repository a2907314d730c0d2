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

std::unique_ptr<SoundPlayer> SoundWorker::create(std::shared_ptr<SoundState> state) {
    return std::make_unique<SoundWorker>(std::move(state));
}

void SoundWorker::play(const QString& path, bool loop) {
    // Only the newest waiting request matters: each one stops the one before anyway.
    m_next = Request{path, loop};
    if (m_busy)
        return;
    m_busy = true;
    m_state->busy = true;
    while (m_next) {
        const Request request = *m_next;
        m_next.reset();
        playNow(request);
    }
    m_busy = false;
    m_state->busy = false;
}

void SoundWorker::playNow(const Request& request) {
    stop();
    if (request.path.isEmpty() || m_next)
        return;
    auto stream = std::make_unique<WavStream>(request.path, request.loop);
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
    // Everything up to a full buffer past the last sample has then left the sink, whatever
    // the sink does with what it still holds when it stops.
    m_stream->setTailBytes(m_sink->bufferSize() +
                           format->bytesForDuration(qint64{kTailMarginMs} * 1000));
    m_lastFrames = 0;
    m_stalledChecks = 0;
    m_watchdog.start();
}

void SoundWorker::stop() {
    m_watchdog.stop();
    // Taken out first: QPulseAudioSink's destructor runs the event loop.
    std::unique_ptr<QAudioSink> sink = std::move(m_sink);
    std::unique_ptr<WavStream> stream = std::move(m_stream);
    m_state->playing = false;
    if (sink) {
        sink->disconnect(this);
        sink->stop();
    }
    sink.reset(); // before the stream it reads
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
