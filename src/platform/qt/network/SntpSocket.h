#pragma once

#include "DatagramSocket.h"
#include "ThreadRunner.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QHostInfo>
#include <QObject>

class QUdpSocket;

namespace kelvane {

// The synchroniser's socket over Qt Network: UDP only, local address 0.0.0.0 and port 0.
// connectToServer looks the name up (QHostInfo::fromName) on a lookup thread of its own, and
// tells the connected or the error handler later, on the user-interface thread, once the
// lookup has answered and the socket is open and connected to the first IPv4 address found.
// A lookup that close() overtakes runs to its end and is dropped. (QHostInfo::lookupHost with
// a functor is avoided: Qt 6.4 never frees the functor of a lookup that is aborted, or whose
// context object is destroyed before the answer.) Destroying the socket waits for lookups
// still running.
//
// Error numbers are Winsock's (winsockCode, lookupErrorCode): 11001 name not found, 11002
// temporary lookup failure (e.g. no DNS server reachable), 11004 name without an IPv4
// address, 10054 when the server's port answered "unreachable" (Linux reports it on the
// next read of the connected socket: readyRead fires, the read fails with "Connection
// refused"), 10051 network unreachable, and the others below.
class SntpSocket final : public QObject, public DatagramSocket {
    Q_OBJECT

public:
    explicit SntpSocket(QObject* parent = nullptr);
    ~SntpSocket() override;

    void close() override;
    void setProtocol(const std::string& proto) override;
    std::string protocol() const override { return m_protocol; }
    void setPort(const std::string& port) override;
    std::string port() const override { return m_port; }
    void setAddress(const std::string& addr) override;
    std::string address() const override { return m_address; }
    void connectToServer() override;
    std::string serverAddress() const override;
    std::uint16_t serverPort() const override { return m_serverPort; }
    bool send(const std::uint8_t* data, std::size_t size) override;
    std::optional<Datagram> receiveFrom(std::size_t maxSize) override;
    int lastError() const override { return m_lastError; }

    // True from connectToServer until close.
    bool isOpen() const { return m_open; }

    // The Winsock number for a socket error; for a failed lookup.
    static int winsockCode(QAbstractSocket::SocketError error);
    static int lookupErrorCode(QHostInfo::HostInfoError error);

private:
    void requireClosed(const char* property) const;
    void lookedUp(unsigned generation, const QHostInfo& info);
    void fail(int code);
    void failLater(int code);

    std::string m_protocol = "udp";
    std::string m_port;
    std::string m_address;
    bool m_open = false;
    // Counts connectToServer and close calls, so a late lookup or a queued error of an earlier
    // connection is recognised and dropped.
    unsigned m_generation = 0;
    bool m_errorQueued = false;
    QUdpSocket* m_socket = nullptr;
    QHostAddress m_server;
    std::uint16_t m_serverPort = 0;
    int m_lastError = 0;
    // Lookups overtaken by close() may still run while the next one starts.
    static constexpr int kLookupThreads = 4;
    // Last, so that it goes first: no answer arrives once the members above are gone.
    ThreadRunner m_lookups{kLookupThreads};
};

} // namespace kelvane
