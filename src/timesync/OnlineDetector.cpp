#include "OnlineDetector.h"

#include "BackgroundRunner.h"
#include "HostLookupPort.h"
#include "TimerPort.h"

#include <exception>
#include <optional>

namespace kelvane {

namespace {

bool isLoopback(const std::string& dotted) {
    return dotted.rfind("127.", 0) == 0;
}

} // namespace

// What the lookups of one tick found, in the order the tick uses them. A step that threw
// leaves its value and every later one empty, with the message in `error`.
struct OnlineDetector::TickResult {
    std::optional<bool> firstTest;
    std::optional<unsigned char> remoteValue;
    std::optional<bool> secondTest;
    std::optional<std::string> error;
};

OnlineDetector::OnlineDetector(HostLookupPort& hosts, RemoteAccessPort* remote, TimerPort& timers,
                               BackgroundRunner& runner)
    : m_hosts(hosts)
    , m_remote(remote)
    , m_timer(timers.createTimer())
    , m_runner(runner)
    , m_self(std::make_shared<OnlineDetector*>(this)) {
    updateTimer();
}

OnlineDetector::~OnlineDetector() {
    *m_self = nullptr;
    m_enabled = false;
    updateTimer();
}

void OnlineDetector::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    updateTimer();
}

void OnlineDetector::setPollInterval(std::uint32_t intervalMs) {
    if (intervalMs == m_pollInterval)
        return;
    m_pollInterval = intervalMs;
    updateTimer();
}

void OnlineDetector::updateTimer() {
    m_timer->stop();
    if (m_pollInterval != 0 && m_enabled)
        m_timer->start(m_pollInterval, [this] { tick(); });
}

bool OnlineDetector::hostTest(HostLookupPort& hosts) {
    const std::optional<std::string> name = hosts.hostName();
    if (!name)
        return false;
    const auto addresses = hosts.lookupIPv4(*name);
    if (!addresses || addresses->empty())
        return false;
    const std::string& last = addresses->back();
    return !last.empty() && !isLoopback(last);
}

void OnlineDetector::tick() {
    if (m_testing)
        return;
    m_testing = true;
    auto result = std::make_shared<TickResult>();
    HostLookupPort& hosts = m_hosts;
    RemoteAccessPort* remote = m_remote;
    std::weak_ptr<OnlineDetector*> self = m_self;
    // The first answer counts beside a remote-access flag and shows to a change handler; with
    // neither, the second would replace it unseen.
    const bool firstAnswerSeen = remote != nullptr || m_changedHandler != nullptr;
    m_runner.run(
        [result, &hosts, remote, firstAnswerSeen] {
            try {
                result->firstTest = hostTest(hosts);
                if (remote != nullptr)
                    result->remoteValue = remote->remoteConnection();
                if (!result->remoteValue)
                    result->secondTest = firstAnswerSeen ? hostTest(hosts) : result->firstTest;
            } catch (const std::exception& e) {
                result->error = e.what();
            } catch (...) {
                result->error = "unknown exception";
            }
        },
        [self, result] {
            if (auto alive = self.lock(); alive && *alive)
                (*alive)->apply(*result);
        });
}

void OnlineDetector::apply(const TickResult& result) {
    m_testing = false;
    const bool previous = m_online;
    if (result.firstTest) {
        m_online = *result.firstTest;
        checkChanged(previous);
        if (result.remoteValue) {
            m_online = m_online || *result.remoteValue == 1;
            checkChanged(previous);
        } else if (result.secondTest) {
            m_online = *result.secondTest;
            checkChanged(previous);
        }
    }
    if (result.error && m_exceptionDisplay)
        m_exceptionDisplay(*result.error);
}

void OnlineDetector::checkChanged(bool previous) {
    if (m_online != previous && m_changedHandler)
        m_changedHandler(*this);
}

} // namespace kelvane
