#include "TimePeers.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTimer>
#include <QUdpSocket>

namespace kelvane::testing {

bool waitInEventLoop(const std::function<bool()>& done, int timeoutMs) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

namespace {

constexpr int kStartMs = 10000;
const char* const kFakeTimeLibrary = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

QString ntpsecDir() {
    const QString dir = qEnvironmentVariable("KELVANE_NTPSEC_DIR");
    return dir.isEmpty() ? QStringLiteral("/opt/kelvane-peers/ntpsec") : dir;
}

} // namespace

QByteArray askServer(int timeoutMs) {
    QUdpSocket socket;
    if (!socket.bind(QHostAddress::LocalHost, 0))
        return {};
    QByteArray request(48, '\0');
    request[0] = 0x23;
    const quint64 origin = QRandomGenerator::global()->generate64();
    for (int i = 0; i < 8; ++i)
        request[40 + i] = static_cast<char>(origin >> (56 - 8 * i));
    socket.writeDatagram(request, QHostAddress::LocalHost, 123);
    if (!socket.waitForReadyRead(timeoutMs) || !socket.hasPendingDatagrams())
        return {};
    QByteArray reply(static_cast<int>(socket.pendingDatagramSize()), '\0');
    socket.readDatagram(reply.data(), reply.size());
    return reply;
}

void floodServer(int count) {
    for (int i = 0; i < count; ++i)
        askServer(200);
}

TimeRelay::TimeRelay()
    : m_front(std::make_unique<QUdpSocket>())
    , m_back(std::make_unique<QUdpSocket>()) {
    QObject::connect(m_front.get(), &QUdpSocket::readyRead, [this] { fromClient(); });
    QObject::connect(m_back.get(), &QUdpSocket::readyRead, [this] { fromServer(); });
}

TimeRelay::~TimeRelay() = default;

bool TimeRelay::listen(const QHostAddress& address) {
    return m_front->bind(address, 123) && m_back->bind(QHostAddress::LocalHost, 0);
}

void TimeRelay::fromClient() {
    while (m_front->hasPendingDatagrams()) {
        QByteArray datagram(static_cast<int>(m_front->pendingDatagramSize()), '\0');
        m_front->readDatagram(datagram.data(), datagram.size(), &m_client, &m_clientPort);
        m_requests.push_back(datagram);
        m_back->writeDatagram(datagram, QHostAddress::LocalHost, 123);
    }
}

void TimeRelay::fromServer() {
    while (m_back->hasPendingDatagrams()) {
        QByteArray datagram(static_cast<int>(m_back->pendingDatagramSize()), '\0');
        m_back->readDatagram(datagram.data(), datagram.size());
        m_replies.push_back(datagram);
        if (m_holding)
            m_held.push_back(datagram);
        else
            sendToClient(datagram);
    }
}

void TimeRelay::release() {
    for (const QByteArray& datagram : m_held)
        sendToClient(datagram);
    m_held.clear();
}

void TimeRelay::sendToClient(const QByteArray& datagram) {
    m_front->writeDatagram(datagram, m_client, m_clientPort);
}

TimePeer::~TimePeer() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}

QString TimePeer::log() const {
    QFile file(m_dir.filePath(QStringLiteral("server.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

bool TimePeer::writeConfig(const QString& name, const QByteArray& text) {
    QFile file(path(name));
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size())
        return true;
    m_problem = QStringLiteral("cannot write ") + file.fileName();
    return false;
}

void TimePeer::start(const QString& program, const QStringList& args, const QStringList& extraEnv) {
    if (!m_dir.isValid()) {
        m_problem = QStringLiteral("no temporary directory");
        return;
    }
    if (!QFile::exists(program)) {
        m_problem = program + QStringLiteral(" is not installed");
        return;
    }
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) {
        m_problem = QStringLiteral("setpriv (util-linux) is missing: a server must not run "
                                   "with the right to set the clock");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& assignment : extraEnv)
        env.insert(assignment.section(QLatin1Char('='), 0, 0),
                   assignment.section(QLatin1Char('='), 1));
    m_process.setProcessEnvironment(env);
    m_process.setStandardOutputFile(path(QStringLiteral("server.log")));
    m_process.setStandardErrorFile(path(QStringLiteral("server.log")), QIODevice::Append);
    m_process.start(setpriv,
                    QStringList{QStringLiteral("--bounding-set=-sys_time"),
                                QStringLiteral("--inh-caps=-sys_time"), QStringLiteral("--")} +
                        QStringList{program} + args);
    if (!m_process.waitForStarted(kStartMs)) {
        m_problem = program + QStringLiteral(" did not start: ") + m_process.errorString();
        return;
    }
    QDeadlineTimer deadline(kStartMs);
    while (!deadline.hasExpired()) {
        if (!askServer(100).isEmpty())
            return;
        if (m_process.state() == QProcess::NotRunning)
            break;
    }
    m_problem = program + QStringLiteral(" does not answer on 127.0.0.1:123: ") + log();
}

ChronyPeer::ChronyPeer(const QString& fakeTime, bool synchronised) {
    QByteArray config = "port 123\nbindaddress 127.0.0.1\nallow 127.0.0.1\ncmdport 0\n"
                        "pidfile " +
                        path(QStringLiteral("chronyd.pid")).toUtf8() + "\ndriftfile " +
                        path(QStringLiteral("drift")).toUtf8() + "\n";
    if (synchronised)
        config += "local stratum 10\n";
    if (!writeConfig(QStringLiteral("chrony.conf"), config))
        return;
    QStringList env;
    if (!fakeTime.isEmpty()) {
        if (!QFile::exists(QString::fromLatin1(kFakeTimeLibrary))) {
            setProblem(QString::fromLatin1(kFakeTimeLibrary) +
                       QStringLiteral(" is missing (package libfaketime)"));
            return;
        }
        env << QStringLiteral("LD_PRELOAD=") + QString::fromLatin1(kFakeTimeLibrary)
            << QStringLiteral("FAKETIME=") + fakeTime;
    }
    start(QStringLiteral("/usr/sbin/chronyd"),
          {QStringLiteral("-x"), QStringLiteral("-d"), QStringLiteral("-u"), QStringLiteral("root"),
           QStringLiteral("-f"), path(QStringLiteral("chrony.conf"))},
          env);
}

NtpsecPeer::NtpsecPeer() {
    const QByteArray config = "driftfile " + path(QStringLiteral("drift")).toUtf8() +
                              "\nstatsdir " + path(QString()).toUtf8() +
                              "\nrestrict default kod limited nomodify noquery\n"
                              "interface ignore wildcard\ninterface listen 127.0.0.1\n";
    if (!writeConfig(QStringLiteral("ntp.conf"), config))
        return;
    if (!QFile::exists(ntpsecDir() + QStringLiteral("/usr/sbin/ntpd"))) {
        setProblem(QStringLiteral("no ntpsec in ") + ntpsecDir() +
                   QStringLiteral(" (tests/timesync/fetch-ntpsec unpacks it there)"));
        return;
    }
    start(ntpsecDir() + QStringLiteral("/usr/sbin/ntpd"),
          {QStringLiteral("-n"), QStringLiteral("-c"), path(QStringLiteral("ntp.conf"))}, {});
}

} // namespace kelvane::testing
