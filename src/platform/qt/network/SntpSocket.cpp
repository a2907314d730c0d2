#include "SntpSocket.h"

#include "WinsockErrors.h"

#include <QUdpSocket>
#include <memory>

namespace kelvane {

SntpSocket::SntpSocket(QObject* parent)
    : QObject(parent) {}

SntpSocket::~SntpSocket() {
    close();
}

int SntpSocket::winsockCode(QAbstractSocket::SocketError error) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::RemoteHostClosedError:
        // Winsock reports a UDP "port unreachable" as a reset connection.
        return winsock::kConnectionReset;
    case QAbstractSocket::HostNotFoundError:
        return winsock::kHostNotFound;
    case QAbstractSocket::SocketAccessError:
        return winsock::kAccessDenied;
    case QAbstractSocket::SocketResourceError:
        return winsock::kNoBuffers;
    case QAbstractSocket::SocketTimeoutError:
        return winsock::kTimedOut;
    case QAbstractSocket::DatagramTooLargeError:
        return winsock::kMessageTooLong;
    case QAbstractSocket::NetworkError:
        // Qt's name for unreachable networks and hosts alike.
        return winsock::kNetworkUnreachable;
    case QAbstractSocket::AddressInUseError:
        return winsock::kAddressInUse;
    case QAbstractSocket::SocketAddressNotAvailableError:
        return winsock::kAddressNotAvailable;
    case QAbstractSocket::UnsupportedSocketOperationError:
        return winsock::kOpNotSupported;
    default:
        return winsock::kInvalidArgument;
    }
}

int SntpSocket::lookupErrorCode(QHostInfo::HostInfoError error) {
    // Qt reports "no such name" as HostNotFound and everything else (chiefly a resolver that
    // cannot be reached: "Temporary failure in name resolution") as UnknownError.
    return error == QHostInfo::HostNotFound ? winsock::kHostNotFound : winsock::kTryAgain;
}

void SntpSocket::requireClosed(const char* property) const {
    if (m_open)
        throw SocketStateError(std::string("Cannot change ") + property + " if not closed");
}

void SntpSocket::setProtocol(const std::string& proto) {
    requireClosed("Proto");
    m_protocol = proto;
}

void SntpSocket::setPort(const std::string& port) {
    requireClosed("Port");
    m_port = port;
}

void SntpSocket::setAddress(const std::string& addr) {
    requireClosed("Addr");
    m_address = addr;
}

void SntpSocket::close() {
    ++m_generation;
    m_errorQueued = false;
    if (m_socket != nullptr) {
        m_socket->disconnect(this);
        m_socket->close();
        // Not deleted at once: close() may run inside one of the socket's own signals.
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    m_open = false;
    m_server.clear();
    m_serverPort = 0;
}

void SntpSocket::connectToServer() {
    if (m_open) {
        fail(winsock::kIsConnected);
        return;
    }
    m_open = true;
    const unsigned generation = ++m_generation;
    if (QString::fromStdString(m_protocol).compare(QLatin1String("udp"), Qt::CaseInsensitive) !=
        0) {
        fail(winsock::kProtoNotSupported);
        return;
    }
    bool portOk = false;
    const uint port = QString::fromStdString(m_port).toUInt(&portOk);
    if (!portOk || port == 0 || port > 65535) {
        fail(winsock::kInvalidArgument);
        return;
    }
    if (m_address.empty()) {
        fail(winsock::kDestAddressRequired);
        return;
    }
    const QString name = QString::fromStdString(m_address);
    auto info = std::make_shared<QHostInfo>();
    m_lookups.run([name, info] { *info = QHostInfo::fromName(name); },
                  [this, generation, info] { lookedUp(generation, *info); });
}

void SntpSocket::lookedUp(unsigned generation, const QHostInfo& info) {
    if (generation != m_generation || !m_open)
        return;
    if (info.error() != QHostInfo::NoError) {
        fail(lookupErrorCode(info.error()));
        return;
    }
    QHostAddress server;
    for (const QHostAddress& address : info.addresses()) {
        bool isV4 = false;
        const quint32 v4 = address.toIPv4Address(&isV4);
        if (isV4) {
            server = QHostAddress(v4);
            break;
        }
    }
    if (server.isNull()) {
        fail(winsock::kNoData);
        return;
    }

    m_socket = new QUdpSocket(this);
    if (!m_socket->bind(QHostAddress(QHostAddress::AnyIPv4), 0)) {
        fail(winsockCode(m_socket->error()));
        return;
    }
    const auto port = static_cast<quint16>(QString::fromStdString(m_port).toUInt());
    m_socket->connectToHost(server, port);
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        // A datagram socket connects at once; anything else is a failure.
        fail(winsockCode(m_socket->error()));
        return;
    }
    connect(m_socket, &QUdpSocket::readyRead, this, [this] { notifyDataAvailable(); });
    m_server = server;
    m_serverPort = port;
    notifyConnected();
}

std::string SntpSocket::serverAddress() const {
    return m_server.isNull() ? std::string() : m_server.toString().toStdString();
}

bool SntpSocket::send(const std::uint8_t* data, std::size_t size) {
    if (m_socket == nullptr || m_socket->state() != QAbstractSocket::ConnectedState) {
        failLater(winsock::kNotConnected);
        return false;
    }
    const qint64 sent =
        m_socket->write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    if (sent != static_cast<qint64>(size)) {
        failLater(winsockCode(m_socket->error()));
        return false;
    }
    return true;
}

std::optional<Datagram> SntpSocket::receiveFrom(std::size_t maxSize) {
    if (m_socket == nullptr)
        return std::nullopt;
    // Read without asking hasPendingDatagrams() first: its peek would swallow the pending
    // "Connection refused" of a closed server port.
    QByteArray buffer(static_cast<qsizetype>(maxSize), '\0');
    QHostAddress sender;
    quint16 senderPort = 0;
    const qint64 read = m_socket->readDatagram(buffer.data(), buffer.size(), &sender, &senderPort);
    if (read < 0) {
        if (m_socket->error() != QAbstractSocket::TemporaryError)
            failLater(winsockCode(m_socket->error()));
        return std::nullopt;
    }
    Datagram datagram;
    datagram.data.assign(buffer.constData(), buffer.constData() + read);
    bool isV4 = false;
    const quint32 v4 = sender.toIPv4Address(&isV4);
    datagram.senderAddress =
        isV4 ? QHostAddress(v4).toString().toStdString() : sender.toString().toStdString();
    datagram.senderPort = senderPort;
    return datagram;
}

void SntpSocket::fail(int code) {
    m_lastError = code;
    notifyError();
}

void SntpSocket::failLater(int code) {
    if (m_errorQueued)
        return;
    m_errorQueued = true;
    const unsigned generation = m_generation;
    // After the caller (a handler of the synchroniser) has returned.
    QMetaObject::invokeMethod(
        this,
        [this, generation, code] {
            if (generation != m_generation || !m_errorQueued)
                return;
            m_errorQueued = false;
            fail(code);
        },
        Qt::QueuedConnection);
}

} // namespace kelvane
