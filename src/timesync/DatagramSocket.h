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

// Changing Proto, Port or Addr while the socket is open: "Cannot change Proto if not closed".
class SocketStateError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The client socket of the synchroniser (after the socket component the page was built
// around): set Proto, Port and Addr while closed, then Connect, which looks the name up,
// opens a socket on any local address and port and raises OnSessionConnected, or OnError
// for any failure (a failed lookup too) with the code in lastError(). Events are raised on
// the user-interface thread, either inside Connect or later, never on another thread.
class DatagramSocket {
public:
    using Event = std::function<void()>;

    virtual ~DatagramSocket() = default;

    // Closes whatever was opened or is being opened; no event of it is raised afterwards.
    virtual void close() = 0;

    // Each setter throws SocketStateError unless the socket is closed. Reading gives back
    // the text set.
    virtual void setProto(const std::string& proto) = 0;
    virtual std::string Proto() const = 0;
    virtual void setPort(const std::string& port) = 0;
    virtual std::string Port() const = 0;
    virtual void setAddr(const std::string& addr) = 0;
    virtual std::string Addr() const = 0;

    virtual void Connect() = 0;

    // The address and port requests go to, once connected; empty and 0 before.
    virtual std::string serverAddress() const = 0;
    virtual std::uint16_t serverPort() const = 0;

    // Sends one datagram to the server. False when it was not sent; OnError follows.
    virtual bool Send(const std::uint8_t* data, std::size_t size) = 0;

    // Receive with sender: the waiting datagram, cut to `maxSize` bytes. nullopt when the
    // read failed (OnError follows, after the caller has returned) or nothing was waiting.
    virtual std::optional<Datagram> receiveFrom(std::size_t maxSize) = 0;

    // The code of the last error, Winsock numbering (11001 host not found, ...).
    virtual int lastError() const = 0;

    void setOnSessionConnected(Event handler) { m_onSessionConnected = std::move(handler); }
    void setOnError(Event handler) { m_onError = std::move(handler); }
    void setOnDataAvailable(Event handler) { m_onDataAvailable = std::move(handler); }

protected:
    void raiseSessionConnected() {
        if (m_onSessionConnected)
            m_onSessionConnected();
    }
    void raiseError() {
        if (m_onError)
            m_onError();
    }
    void raiseDataAvailable() {
        if (m_onDataAvailable)
            m_onDataAvailable();
    }

private:
    Event m_onSessionConnected;
    Event m_onError;
    Event m_onDataAvailable;
};

} // namespace kelvane
