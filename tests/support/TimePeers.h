#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

class QUdpSocket;

namespace kelvane::testing {

// A real time server on 127.0.0.1:123 for the peer tests, started by the test inside its
// loopback-only namespace and stopped with it. Servers run with CAP_SYS_TIME dropped from
// their bounding set (setpriv), so none can touch the clock even by mistake.
class TimePeer {
public:
    virtual ~TimePeer();
    TimePeer(const TimePeer&) = delete;
    TimePeer& operator=(const TimePeer&) = delete;

    // Empty when the server answers; else why it could not be started (a reason to skip).
    const QString& problem() const { return m_problem; }
    // What the server printed.
    QString log() const;

protected:
    TimePeer() = default;
    // Starts `program args` (through setpriv) with `extraEnv`, and waits until it answers a
    // request on 127.0.0.1:123.
    void start(const QString& program, const QStringList& args, const QStringList& extraEnv);
    QString path(const QString& name) const { return m_dir.filePath(name); }
    bool writeConfig(const QString& name, const QByteArray& text);
    void setProblem(const QString& problem) { m_problem = problem; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_problem;
};

// chronyd -x (never touches the clock) serving its own clock at stratum 10, or, with
// `synchronised` false, serving as a server with no source (leap indicator 3). `fakeTime`
// is a libfaketime offset for chronyd's clock, e.g. "+1.5s", "-2s", "+1d".
class ChronyPeer final : public TimePeer {
public:
    explicit ChronyPeer(const QString& fakeTime = {}, bool synchronised = true);
};

// ntpsec's ntpd with no source (leap indicator 3, kiss code INIT) and rate limiting with
// Kiss-o'-Death replies ("restrict default kod limited"). Found in $KELVANE_NTPSEC_DIR or
// /opt/kelvane-peers/ntpsec (tests/timesync/fetch-ntpsec puts it there).
class NtpsecPeer final : public TimePeer {
public:
    NtpsecPeer();
};

// The entry of cbServers the namespace's private /etc/hosts points at 127.0.0.1
// ("time.nist.gov").
constexpr int kNistEntry = 22;

// Waits until `done` in a real event loop, as the program runs, so a datagram's readyRead is
// handled at once (QTest::qWaitFor sleeps between rounds, which would delay the arrival
// stamp). Returns `done()` at the end.
bool waitInEventLoop(const std::function<bool()>& done, int timeoutMs = 8000);

// Sends `count` requests to 127.0.0.1:123 from 127.0.0.1 as fast as answers come: enough to
// make a rate-limiting server answer this address with Kiss-o'-Death.
void floodServer(int count);

// One request to 127.0.0.1:123 with a random transmit stamp; the reply, or empty after
// `timeoutMs`.
QByteArray askServer(int timeoutMs = 1000);

// A man in the middle on `address`:123 between a client and the server on 127.0.0.1:123, for
// a server name pointed at `address`: it passes requests on (from 127.0.0.1) and the server's
// replies back, keeps every reply, can hold replies back, and can send the client anything
// from `address`:123, as an attacker on the path could.
class TimeRelay final {
public:
    TimeRelay();
    ~TimeRelay();
    TimeRelay(const TimeRelay&) = delete;
    TimeRelay& operator=(const TimeRelay&) = delete;

    bool listen(const QHostAddress& address);
    // Held replies wait for release().
    void setHoldingReplies(bool hold) { m_holding = hold; }
    void release();
    void sendToClient(const QByteArray& datagram);

    const std::vector<QByteArray>& requests() const { return m_requests; }
    // Every reply of the server, passed on or held.
    const std::vector<QByteArray>& replies() const { return m_replies; }
    std::size_t heldReplies() const { return m_held.size(); }

private:
    void fromClient();
    void fromServer();

    std::unique_ptr<QUdpSocket> m_front;
    std::unique_ptr<QUdpSocket> m_back;
    QHostAddress m_client;
    quint16 m_clientPort = 0;
    bool m_holding = false;
    std::vector<QByteArray> m_requests;
    std::vector<QByteArray> m_replies;
    std::vector<QByteArray> m_held;
};

} // namespace kelvane::testing
