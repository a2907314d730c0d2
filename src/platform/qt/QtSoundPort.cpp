#include "QtSoundPort.h"

#include "SoundState.h"
#include "SoundWorker.h"

#include <QMetaObject>
#include <QString>
#include <QThread>

namespace kelvane {

namespace {
// How long the destructor waits for the audio thread before it abandons it.
constexpr unsigned long kShutdownWaitMs = 2000;
} // namespace

QtSoundPort::QtSoundPort()
    : m_state(std::make_shared<SoundState>())
    , m_thread(new QThread)
    , m_worker(new SoundWorker(m_state)) {
    m_thread->setObjectName(QStringLiteral("kelvane-sound"));
    m_worker->moveToThread(m_thread);
    // The worker stops its sound and goes with its thread.
    QObject::connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
}

QtSoundPort::~QtSoundPort() {
    m_thread->quit();
    if (m_thread->wait(kShutdownWaitMs)) {
        delete m_thread;
        return;
    }
    // A server that hangs holds the audio thread. Leave it (and its QThread, which must not
    // be destroyed while it runs) rather than hang as well; it owns nothing of ours.
    qWarning("kelvane: the audio thread did not stop in time; leaving it behind");
}

void QtSoundPort::playSound(const std::optional<std::string>& name, std::uint32_t flags) {
    const QString path = name ? QString::fromStdString(*name) : QString();
    const bool loop = (flags & snd::LOOP) != 0;
    const std::uint64_t call = ++m_state->latest;
    ++m_state->pending;
    QMetaObject::invokeMethod(
        m_worker,
        [worker = m_worker, state = m_state, path, loop, call] {
            // A call overtaken by a newer one would only stop, and the newer one stops too.
            if (call == state->latest.load())
                worker->play(path, loop);
            --state->pending;
        },
        Qt::QueuedConnection);
}

bool QtSoundPort::isIdle() const {
    return m_state->pending.load() == 0 && !m_state->busy.load() && !m_state->playing.load();
}

} // namespace kelvane
