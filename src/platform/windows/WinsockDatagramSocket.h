#pragma once

#include "DatagramSocket.h"
#include "Win32UiQueue.h"

#include <memory>

struct HWND__;

namespace kelvane {

// The synchroniser's socket over Winsock 2: UDP only, bound to 0.0.0.0 port 0 and connected
// to the first IPv4 address of the server's name. The name is looked up (GetAddrInfoW) on a
// thread of its own, so the user-interface thread never waits for a resolver; the connected
// or error handler follows on the user-interface thread once the lookup has answered.
// Arriving datagrams are announced by WSAAsyncSelect (FD_READ) through a message-only window.
//
// Error numbers are the system's own Winsock numbers: 11001 name not found, 11002 lookup
// failed for now, 11004 name without an IPv4 address, 10054 when the server's port answered
// "unreachable" (the next receive fails with it), 10043 a protocol other than "udp", 10022
// a port that is no number from 1 to 65535, 10039 no address, 10056 connectToServer while
// open, 10057 send before the connection.
class WinsockDatagramSocket final : public DatagramSocket {
public:
    WinsockDatagramSocket();
    ~WinsockDatagramSocket() override;
    WinsockDatagramSocket(const WinsockDatagramSocket&) = delete;
    WinsockDatagramSocket& operator=(const WinsockDatagramSocket&) = delete;

    void close() override;
    void setProtocol(const std::string& protocol) override;
    std::string protocol() const override { return m_protocol; }
    void setPort(const std::string& port) override;
    std::string port() const override { return m_port; }
    void setAddress(const std::string& address) override;
    std::string address() const override { return m_address; }
    void connectToServer() override;
    std::string serverAddress() const override { return m_serverAddress; }
    std::uint16_t serverPort() const override { return m_serverPort; }
    bool send(const std::uint8_t* data, std::size_t size) override;
    std::optional<Datagram> receiveFrom(std::size_t maxSize) override;
    int lastError() const override { return m_lastError; }

    // True from connectToServer until close.
    bool isOpen() const { return m_open; }

    // The socket's window procedure reaches the socket through these.
    void socketEvent(std::uintptr_t socket, long event, int error);
    // A while after each send: a port that answered "unreachable" and raised no event.
    void checkUnreachable();

private:
    void requireClosed(const char* property) const;
    void lookedUp(unsigned generation, int error, std::uint32_t address);
    void fail(int code);
    void failLater(int code);

    std::string m_protocol = "udp";
    std::string m_port;
    std::string m_address;
    bool m_open = false;
    bool m_started = false;
    // Counts connectToServer and close calls, so a late lookup or a queued error of an
    // earlier connection is recognised and dropped.
    unsigned m_generation = 0;
    bool m_errorQueued = false;
    std::uintptr_t m_socket;
    HWND__* m_window = nullptr;
    std::string m_serverAddress;
    std::uint16_t m_serverPort = 0;
    int m_lastError = 0;
    Win32UiQueue m_queue;
};

} // namespace kelvane
