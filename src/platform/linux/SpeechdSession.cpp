#include "SpeechdSession.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <netdb.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <speech-dispatcher/libspeechd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kelvane {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);

// libspeechd's callbacks carry no user data, only the client id the daemon gave the
// connection; this maps it back to the session.
std::mutex g_registryMutex;
std::map<std::size_t, std::weak_ptr<SpeechdSession>>& registry() {
    static std::map<std::size_t, std::weak_ptr<SpeechdSession>> sessions;
    return sessions;
}

void onSpeechdEvent(std::size_t /*msgId*/, std::size_t clientId, SPDNotificationType type) {
    std::shared_ptr<SpeechdSession> session;
    {
        const std::lock_guard<std::mutex> lock(g_registryMutex);
        const auto it = registry().find(clientId);
        if (it != registry().end())
            session = it->second.lock();
    }
    if (session)
        session->onEvent(type == SPD_EVENT_END);
}

// Why nothing accepts a connection at `address`; empty when something does, or when it is not
// a socket to try. libspeechd is asked only where something listens: spd_open2 without
// autospawn loses its "Autospawn disabled" report on every connection that fails (libspeechd
// 0.11.4 frees it on success only), so each spoken warning without a daemon leaked it.
std::string whyNothingListens(const SPDConnectionAddress& address) {
    if (address.method == SPD_METHOD_UNIX_SOCKET && address.unix_socket_name != nullptr) {
        sockaddr_un unixAddress{};
        unixAddress.sun_family = AF_UNIX;
        if (std::strlen(address.unix_socket_name) >= sizeof unixAddress.sun_path)
            return "the socket's name is too long";
        std::strcpy(unixAddress.sun_path, address.unix_socket_name);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return std::strerror(errno);
        const int connected =
            ::connect(fd, reinterpret_cast<const sockaddr*>(&unixAddress), sizeof unixAddress);
        const int failure = errno;
        ::close(fd);
        return connected == 0 ? std::string() : std::strerror(failure);
    }
    if (address.method == SPD_METHOD_INET_SOCKET && address.inet_socket_host != nullptr) {
        addrinfo hints{};
        hints.ai_family = AF_INET; // as libspeechd, which speaks IPv4 only
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const std::string port = std::to_string(address.inet_socket_port);
        if (const int failed =
                ::getaddrinfo(address.inet_socket_host, port.c_str(), &hints, &found))
            return ::gai_strerror(failed);
        int failure = ECONNREFUSED;
        bool connected = false;
        for (const addrinfo* a = found; a != nullptr && !connected; a = a->ai_next) {
            const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
            if (fd < 0) {
                failure = errno;
                continue;
            }
            connected = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
            failure = errno;
            ::close(fd);
        }
        ::freeaddrinfo(found);
        return connected ? std::string() : std::strerror(failure);
    }
    return {};
}

} // namespace

struct SpeechdSession::Connection {
    SPDConnection* spd = nullptr;
    int watchFd = -1; // our own duplicate of the socket, to notice the daemon going away
    std::size_t clientId = 0;
    bool registered = false;
    bool cancelNeeded = false;
};

std::shared_ptr<SpeechdSession> SpeechdSession::open(bool autospawn) {
    std::shared_ptr<SpeechdSession> session(new SpeechdSession(autospawn));
    session->m_thread = std::thread(&SpeechdSession::run, session.get(), session);
    return session;
}

SpeechdSession::SpeechdSession(bool autospawn)
    : m_autospawn(autospawn)
    , m_connection(std::make_unique<Connection>()) {}

SpeechdSession::~SpeechdSession() {
    // Only reached once the thread has let go of the session, at the very end of run().
    if (m_thread.joinable())
        m_thread.detach();
}

SpeechdSession::Phase SpeechdSession::phase() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_phase;
}

std::string SpeechdSession::failure() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_phase == Phase::Failed ? m_failure : std::string();
}

void SpeechdSession::setWaker(std::function<void()> waker) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_waker = std::move(waker);
}

void SpeechdSession::speak(const std::string& sentence, Clock::time_point deadline) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_phase == Phase::Spoken)
        m_phase = Phase::Ready;
    m_sentence = sentence;
    m_deadline = deadline;
    m_speakRequested = true;
    m_changed.notify_all();
}

void SpeechdSession::release(std::chrono::milliseconds grace) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_releaseRequested = true;
    m_waker = nullptr;
    m_changed.notify_all();
    const bool done = m_changed.wait_for(lock, grace, [this] { return m_threadDone; });
    lock.unlock();
    if (!m_thread.joinable())
        return;
    // A daemon that hangs keeps the thread in libspeechd; it holds its own reference.
    if (done)
        m_thread.join();
    else
        m_thread.detach();
}

bool SpeechdSession::waitFor(Phase phase, Clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_until(lock, deadline, [this, phase] { return m_phase >= phase; });
}

void SpeechdSession::onEvent(bool ended) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_phase != Phase::Speaking)
        return;
    m_eventArrived = true;
    m_ended = ended;
    m_changed.notify_all();
}

void SpeechdSession::fail(std::string why) {
    m_failure = std::move(why);
    setPhase(Phase::Failed);
}

void SpeechdSession::setPhase(Phase phase) {
    m_phase = phase;
    m_changed.notify_all();
    if (m_waker)
        m_waker();
}

void SpeechdSession::run(std::shared_ptr<SpeechdSession> self) {
    // libspeechd writes to its socket without MSG_NOSIGNAL: a daemon that has gone would
    // kill the whole program with SIGPIPE. Blocked here, and in libspeechd's event thread,
    // which inherits this mask, the signal stays pending on this thread and dies with it.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    connect();
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_speakRequested || m_releaseRequested; });
        if (m_releaseRequested)
            break;
        m_speakRequested = false;
        if (m_phase != Phase::Ready)
            continue; // not connected: the caller already sees Failed
        lock.unlock();
        speakNow();
        lock.lock();
    }
    lock.unlock();
    closeConnection();
    lock.lock();
    setPhase(Phase::Released);
    m_threadDone = true;
    m_changed.notify_all();
    lock.unlock();
    self.reset(); // may destroy the session, on this thread
}

void SpeechdSession::connect() {
    Connection& c = *m_connection;
    char* error = nullptr;
    // SPEECHD_ADDRESS, else the user's default socket.
    SPDConnectionAddress* address = spd_get_default_address(&error);
    std::string reason;
    if (address == nullptr)
        reason = error != nullptr ? error : "no address";
    else if (!m_autospawn)
        reason = whyNothingListens(*address);
    std::free(error);
    error = nullptr;
    if (reason.empty()) {
        c.spd = spd_open2("kelvane", "warning", nullptr, SPD_MODE_THREADED, address,
                          m_autospawn ? 1 : 0, &error);
        if (c.spd == nullptr)
            reason = error != nullptr && *error != '\0' ? error : "no connection";
        std::free(error);
    }
    SPDConnectionAddress__free(address);
    std::string why;
    if (c.spd == nullptr) {
        const char* named = std::getenv("SPEECHD_ADDRESS");
        why = std::string("speech-dispatcher does not answer at ") +
              (named && *named ? named : "its usual socket") + " (" + reason + ")";
    }
    if (why.empty()) {
        c.watchFd = fcntl(c.spd->socket, F_DUPFD_CLOEXEC, 0);
        c.spd->callback_end = onSpeechdEvent;
        c.spd->callback_cancel = onSpeechdEvent;
        if (c.watchFd < 0 || spd_set_notification_on(c.spd, SPD_END) != 0 ||
            spd_set_notification_on(c.spd, SPD_CANCEL) != 0)
            why = "speech-dispatcher refused to report the end of a sentence";
        // The daemon's default language follows its locale (not English under C.UTF-8).
        else if (spd_set_language(c.spd, "en") != 0)
            why = "speech-dispatcher refused English";
    }
    if (why.empty()) {
        const int id = spd_get_client_id(c.spd);
        if (id > 0) {
            c.clientId = static_cast<std::size_t>(id);
            const std::lock_guard<std::mutex> lock(g_registryMutex);
            registry()[c.clientId] = weak_from_this();
            c.registered = true;
        } else {
            why = "speech-dispatcher gave the connection no client id";
        }
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (why.empty())
        setPhase(Phase::Ready);
    else
        fail(why);
}

void SpeechdSession::speakNow() {
    Connection& c = *m_connection;
    std::string sentence;
    Clock::time_point deadline;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        sentence = m_sentence;
        deadline = m_deadline;
        m_eventArrived = false;
        m_ended = false;
        setPhase(Phase::Speaking);
    }
    const int message = spd_say(c.spd, SPD_MESSAGE, sentence.c_str());
    std::unique_lock<std::mutex> lock(m_mutex);
    if (message < 0) {
        fail(connectionLost() ? "speech-dispatcher went away before it took the sentence"
                              : "speech-dispatcher refused the sentence");
        return;
    }
    bool lost = false;
    while (!m_eventArrived && !m_releaseRequested && Clock::now() < deadline) {
        m_changed.wait_for(lock, kPollInterval);
        if (!m_eventArrived && connectionLost()) {
            lost = true;
            break;
        }
    }
    c.cancelNeeded = !m_eventArrived && !lost;
    if (m_eventArrived && m_ended)
        setPhase(Phase::Spoken);
    else if (m_eventArrived)
        fail("speech-dispatcher cancelled the sentence");
    else if (lost)
        fail("speech-dispatcher went away while it was speaking");
    else if (m_releaseRequested)
        fail("the sentence was cut short");
    else
        fail("speech-dispatcher did not finish the sentence in time");
}

void SpeechdSession::closeConnection() {
    Connection& c = *m_connection;
    if (c.registered) {
        const std::lock_guard<std::mutex> lock(g_registryMutex);
        registry().erase(c.clientId);
    }
    if (c.spd) {
        // A sentence cut short by a time-out or a release must not go on being spoken.
        if (c.cancelNeeded && !connectionLost())
            spd_cancel(c.spd);
        spd_close(c.spd);
        c.spd = nullptr;
    }
    if (c.watchFd >= 0)
        ::close(c.watchFd);
    c.watchFd = -1;
}

bool SpeechdSession::connectionLost() const {
    if (m_connection->watchFd < 0)
        return true;
    pollfd fd{m_connection->watchFd, POLLRDHUP, 0};
    return ::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

} // namespace kelvane
