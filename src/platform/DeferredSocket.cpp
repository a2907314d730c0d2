#include "DeferredSocket.h"

#include "WinsockErrors.h"

namespace kelvane {

DeferredSocket::DeferredSocket(Factory makeSocket)
    : m_makeSocket(std::move(makeSocket)) {}

DeferredSocket::~DeferredSocket() = default;

void DeferredSocket::close() {
    if (m_real)
        m_real->close();
}

void DeferredSocket::setProtocol(const std::string& protocol) {
    if (m_real)
        m_real->setProtocol(protocol);
    else
        m_protocol = protocol;
}

std::string DeferredSocket::protocol() const {
    return m_real ? m_real->protocol() : m_protocol;
}

void DeferredSocket::setPort(const std::string& port) {
    if (m_real)
        m_real->setPort(port);
    else
        m_port = port;
}

std::string DeferredSocket::port() const {
    return m_real ? m_real->port() : m_port;
}

void DeferredSocket::setAddress(const std::string& address) {
    if (m_real)
        m_real->setAddress(address);
    else
        m_address = address;
}

std::string DeferredSocket::address() const {
    return m_real ? m_real->address() : m_address;
}

void DeferredSocket::connectToServer() {
    if (!m_real && m_lastError != winsock::kNotInitialised) {
        m_real = m_makeSocket();
        if (m_real) {
            m_real->setConnectedHandler([this] { notifyConnected(); });
            m_real->setErrorHandler([this] { notifyError(); });
            m_real->setDataHandler([this] { notifyDataAvailable(); });
            m_real->setProtocol(m_protocol);
            m_real->setPort(m_port);
            m_real->setAddress(m_address);
        }
    }
    if (m_real) {
        m_real->connectToServer();
        return;
    }
    m_lastError = winsock::kNotInitialised;
    notifyError();
}

std::string DeferredSocket::serverAddress() const {
    return m_real ? m_real->serverAddress() : std::string();
}

std::uint16_t DeferredSocket::serverPort() const {
    return m_real ? m_real->serverPort() : 0;
}

bool DeferredSocket::send(const std::uint8_t* data, std::size_t size) {
    if (m_real)
        return m_real->send(data, size);
    if (m_lastError == 0)
        m_lastError = winsock::kNotConnected;
    return false;
}

std::optional<Datagram> DeferredSocket::receiveFrom(std::size_t maxSize) {
    return m_real ? m_real->receiveFrom(maxSize) : std::nullopt;
}

int DeferredSocket::lastError() const {
    return m_real ? m_real->lastError() : m_lastError;
}

} // namespace kelvane
