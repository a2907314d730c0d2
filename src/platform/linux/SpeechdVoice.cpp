#include "SpeechdVoice.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>

namespace kelvane {

namespace {

// How long releasing a voice waits for its connection to close before leaving it to close
// by itself.
constexpr std::chrono::milliseconds kReleaseGrace{500};
// On top of the session's own deadline, so that the session reports the time-out itself.
constexpr std::chrono::milliseconds kWaitMargin{250};

using Phase = SpeechdSession::Phase;
using Clock = SpeechdSession::Clock;

} // namespace

bool SpeechdVoice::waitFor(SpeechdSession& session, Phase phase, Clock::time_point deadline) {
    if (!QCoreApplication::instance())
        return session.waitFor(phase, deadline);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    session.setWaker([&loop] {
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (session.phase() >= phase || now >= deadline)
            break;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        timer.start(static_cast<int>(std::min<long long>(left.count(), 3'600'000)));
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    session.setWaker(nullptr);
    return session.phase() >= phase;
}

SpeechdVoice::SpeechdVoice(std::shared_ptr<SpeechdSession> session,
                           const SpeechdSpeechPort::Options& options, std::string& failure)
    : m_session(std::move(session))
    , m_options(options)
    , m_failure(failure) {}

SpeechdVoice::~SpeechdVoice() {
    m_session->release(kReleaseGrace);
}

bool SpeechdVoice::speak(const std::string& sentence) {
    if (sentence.empty())
        return true; // nothing to say, and the daemon would not report an end
    const auto limit =
        m_options.speakBase + m_options.perCharacter * static_cast<long long>(sentence.size());
    const Clock::time_point deadline = Clock::now() + limit;
    m_session->speak(sentence, deadline);
    if (!waitFor(*m_session, Phase::Spoken, deadline + kWaitMargin)) {
        m_failure = "speech-dispatcher did not finish the sentence in time";
        return false;
    }
    if (m_session->phase() == Phase::Spoken)
        return true;
    m_failure = m_session->failure();
    return false;
}

} // namespace kelvane
