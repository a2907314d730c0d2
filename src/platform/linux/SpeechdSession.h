#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace kelvane {

// One connection to speech-dispatcher and the thread that drives it. libspeechd's calls
// block until the daemon answers, and a daemon that hangs never does, so every call runs
// on this thread; the caller only waits for a phase, as long as it chooses. The session
// shares itself with its thread: an abandoned thread cleans up after itself.
class SpeechdSession final : public std::enable_shared_from_this<SpeechdSession> {
public:
    using Clock = std::chrono::steady_clock;

    enum class Phase {
        Connecting, // the thread opens the connection
        Ready,      // connected, English set, waiting for a sentence
        Speaking,
        Spoken,  // the daemon reported the end of the sentence
        Failed,  // no daemon, a refused command, a cancel, a lost connection or a time-out
        Released // the connection is closed; the thread has ended or is ending
    };

    // Starts connecting at once: to SPEECHD_ADDRESS or the default socket. Without
    // `autospawn` a missing daemon is never started.
    static std::shared_ptr<SpeechdSession> open(bool autospawn);
    ~SpeechdSession();
    SpeechdSession(const SpeechdSession&) = delete;
    SpeechdSession& operator=(const SpeechdSession&) = delete;

    Phase phase() const;
    // Why the session failed, in words for the user ("speech-dispatcher refused English");
    // empty unless the phase is Failed.
    std::string failure() const;

    // Called (on the session's thread, under its lock: post, do not block) whenever the
    // phase changes; nullptr to stop. Once this returns, an old waker is no longer called.
    void setWaker(std::function<void()> waker);

    // Speaks `sentence` once the session is Ready; it fails if the end has not come by
    // `deadline`.
    void speak(const std::string& sentence, Clock::time_point deadline);

    // Closes the connection (cancelling a sentence still spoken) and lets the thread end.
    // Waits up to `grace` for it, then leaves it to finish on its own.
    void release(std::chrono::milliseconds grace);

    // Blocks the calling thread until `phase` is reached or passed, or until `deadline`.
    bool waitFor(Phase phase, Clock::time_point deadline);

    // Called by libspeechd's event thread for this session's client id.
    void onEvent(bool ended);

private:
    explicit SpeechdSession(bool autospawn);
    void run(std::shared_ptr<SpeechdSession> self);
    void connect();
    void speakNow();
    void closeConnection();
    void setPhase(Phase phase); // with m_mutex held
    void fail(std::string why); // likewise
    bool connectionLost() const;

    struct Connection;
    const bool m_autospawn;
    std::unique_ptr<Connection> m_connection; // used on the session's thread only

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    Phase m_phase = Phase::Connecting;
    std::string m_failure;
    std::function<void()> m_waker;
    std::string m_sentence;
    Clock::time_point m_deadline;
    bool m_speakRequested = false;
    bool m_releaseRequested = false;
    bool m_eventArrived = false;
    bool m_ended = false;
    bool m_threadDone = false;
    std::thread m_thread;
};

} // namespace kelvane
