#include "QtSoundPort.h"

#include "ModuleLoader.h"
#include "SoundState.h"

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QThread>

namespace kelvane {

namespace {
// How long the destructor waits for the audio thread before it abandons it.
constexpr unsigned long kShutdownWaitMs = 2000;

using CreatePlayer = SoundPlayer* (*)(std::shared_ptr<SoundState>*);
} // namespace

// The player's home on the audio thread: it makes the player at the first call and destroys
// it with the thread.
class QtSoundPort::AudioHome final : public QObject {
public:
    AudioHome(SoundPlayerFactory makePlayer, std::shared_ptr<SoundState> state)
        : m_makePlayer(std::move(makePlayer))
        , m_state(std::move(state)) {}

    void play(const QString& path, bool loop) {
        if (!m_tried) {
            m_tried = true;
            m_player = m_makePlayer(m_state);
        }
        if (m_player)
            m_player->play(path, loop);
    }

private:
    SoundPlayerFactory m_makePlayer;
    std::shared_ptr<SoundState> m_state;
    std::unique_ptr<SoundPlayer> m_player;
    bool m_tried = false;
};

QtSoundPort::QtSoundPort(SoundPlayerFactory makePlayer)
    : m_makePlayer(std::move(makePlayer))
    , m_state(std::make_shared<SoundState>()) {}

QtSoundPort::~QtSoundPort() {
    if (!m_thread)
        return;
    m_thread->quit();
    if (m_thread->wait(kShutdownWaitMs)) {
        delete m_thread;
        return;
    }
    // A server that hangs holds the audio thread. Leave it (and its QThread, which must not
    // be destroyed while it runs) rather than hang as well; it owns nothing of ours.
    qWarning("kelvane: the audio thread did not stop in time; leaving it behind");
}

std::unique_ptr<SoundPlayer> QtSoundPort::playerFromModule(std::shared_ptr<SoundState> state) {
    QString error;
    const auto create =
        reinterpret_cast<CreatePlayer>(ModuleLoader::resolve(ModuleLoader::kSoundPlayer, &error));
    if (!create) {
        qWarning("kelvane: no sound: %s", qPrintable(error));
        return nullptr;
    }
    return std::unique_ptr<SoundPlayer>(create(&state));
}

void QtSoundPort::start() {
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("kelvane-sound"));
    m_home = new AudioHome(m_makePlayer, m_state);
    m_home->moveToThread(m_thread);
    // The player stops its sound and goes with its thread.
    QObject::connect(m_thread, &QThread::finished, m_home, &QObject::deleteLater);
    m_thread->start();
}

void QtSoundPort::playSound(const std::optional<std::string>& name, std::uint32_t flags) {
    const QString path = name ? QString::fromStdString(*name) : QString();
    if (!m_thread) {
        // Nothing has played that a stop could end.
        if (path.isEmpty())
            return;
        start();
    }
    const bool loop = (flags & snd::LOOP) != 0;
    const std::uint64_t call = ++m_state->latest;
    ++m_state->pending;
    QMetaObject::invokeMethod(
        m_home,
        [home = m_home, state = m_state, path, loop, call] {
            // A call overtaken by a newer one would only stop, and the newer one stops too.
            if (call == state->latest.load())
                home->play(path, loop);
            --state->pending;
        },
        Qt::QueuedConnection);
}

bool QtSoundPort::isIdle() const {
    return m_state->pending.load() == 0 && !m_state->busy.load() && !m_state->playing.load();
}

} // namespace kelvane
