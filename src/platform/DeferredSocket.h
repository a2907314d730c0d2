#pragma once

#include "DatagramSocket.h"

#include <functional>
#include <memory>

namespace kelvane {

// A DatagramSocket that makes the real one when it first connects, and is that socket from
// then on. Until then it keeps the protocol, port and address it is given (it is closed), so
// a synchroniser that never asks a server never makes a socket: the program's comes from a
// module that loads the network libraries (kelvane-network).
//
// A factory that gives no socket makes that connect, and every later one, fail with 10093
// (WSANOTINITIALISED: the socket library is not available). Before a socket is made nothing
// is open: send gives false (10057, not connected) and receiveFrom nothing.
class DeferredSocket final : public DatagramSocket {
public:
    using Factory = std::function<std::unique_ptr<DatagramSocket>()>;

    explicit DeferredSocket(Factory makeSocket);
    ~DeferredSocket() override;
    DeferredSocket(const DeferredSocket&) = delete;
    DeferredSocket& operator=(const DeferredSocket&) = delete;

    // Whether the real socket has been made.
    bool isMade() const { return m_real != nullptr; }

    void close() override;
    void setProtocol(const std::string& protocol) override;
    std::string protocol() const override;
    void setPort(const std::string& port) override;
    std::string port() const override;
    void setAddress(const std::string& address) override;
    std::string address() const override;
    void connectToServer() override;
    std::string serverAddress() const override;
    std::uint16_t serverPort() const override;
    bool send(const std::uint8_t* data, std::size_t size) override;
    std::optional<Datagram> receiveFrom(std::size_t maxSize) override;
    int lastError() const override;

private:
    Factory m_makeSocket;
    std::unique_ptr<DatagramSocket> m_real;
    int m_lastError = 0;
    std::string m_protocol = "udp";
    std::string m_port;
    std::string m_address;
};

} // namespace kelvane
