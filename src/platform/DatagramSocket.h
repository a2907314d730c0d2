#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvane {

// A datagram as it arrived, with its sender.
struct Datagram {
    std::vector<std::uint8_t> data;
    std::string senderAddress; // dotted decimal
    std::uint16_t senderPort = 0;
};

// Changing the protocol, port or address while the socket is open: "Cannot change Proto if
// not closed".
class SocketStateError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The client socket of the synchroniser: set the protocol, port and address while closed,
// then connectToServer, which looks the name up, opens a socket on any local address and port
// and tells the connected handler, or the error handler for any failure (a failed lookup too)
// with the code in lastError(). Handlers run on the user-interface thread, either inside
// connectToServer or later, never on another thread.
class DatagramSocket {
public:
    using Event = std::function<void()>;

    virtual ~DatagramSocket() = default;

    // Closes whatever was opened or is being opened; no event of it is raised afterwards.
    virtual void close() = 0;

    // Each setter throws SocketStateError unless the socket is closed. Reading gives back
    // the text set.
    virtual void setProtocol(const std::string& protocol) = 0;
    virtual std::string protocol() const = 0;
    virtual void setPort(const std::string& port) = 0;
    virtual std::string port() const = 0;
    virtual void setAddress(const std::string& address) = 0;
    virtual std::string address() const = 0;

    virtual void connectToServer() = 0;

    // The address and port requests go to, once connected; empty and 0 before.
    virtual std::string serverAddress() const = 0;
    virtual std::uint16_t serverPort() const = 0;

    // Sends one datagram to the server. False when it was not sent; the error handler follows.
    virtual bool send(const std::uint8_t* data, std::size_t size) = 0;

    // Receive with sender: the waiting datagram, cut to `maxSize` bytes. nullopt when the
    // read failed (the error handler follows, after the caller has returned) or nothing was
    // waiting.
    virtual std::optional<Datagram> receiveFrom(std::size_t maxSize) = 0;

    // The code of the last error, Winsock numbering (11001 host not found, ...).
    virtual int lastError() const = 0;

    void setConnectedHandler(Event handler) { m_connectedHandler = std::move(handler); }
    void setErrorHandler(Event handler) { m_errorHandler = std::move(handler); }
    void setDataHandler(Event handler) { m_dataHandler = std::move(handler); }

protected:
    void notifyConnected() {
        if (m_connectedHandler)
            m_connectedHandler();
    }
    void notifyError() {
        if (m_errorHandler)
            m_errorHandler();
    }
    void notifyDataAvailable() {
        if (m_dataHandler)
            m_dataHandler();
    }

private:
    Event m_connectedHandler;
    Event m_errorHandler;
    Event m_dataHandler;
};

} // namespace kelvane
