#pragma once

#include "ClockPort.h"
#include "SntpSocket.h"

#include <QDateTime>
#include <vector>

namespace kelvane::testing {

// Parts of the System time page's tests against real sockets.

// The page's real socket, counting the datagrams the page sends and reads through it.
class CountingSocket final : public DatagramSocket {
public:
    CountingSocket() {
        m_inner.setConnectedHandler([this] { notifyConnected(); });
        m_inner.setErrorHandler([this] { notifyError(); });
        m_inner.setDataHandler([this] { notifyDataAvailable(); });
    }
    void close() override { m_inner.close(); }
    void setProtocol(const std::string& v) override { m_inner.setProtocol(v); }
    std::string protocol() const override { return m_inner.protocol(); }
    void setPort(const std::string& v) override { m_inner.setPort(v); }
    std::string port() const override { return m_inner.port(); }
    void setAddress(const std::string& v) override { m_inner.setAddress(v); }
    std::string address() const override { return m_inner.address(); }
    void connectToServer() override { m_inner.connectToServer(); }
    std::string serverAddress() const override { return m_inner.serverAddress(); }
    std::uint16_t serverPort() const override { return m_inner.serverPort(); }
    bool send(const std::uint8_t* data, std::size_t size) override {
        ++sent;
        return m_inner.send(data, size);
    }
    std::optional<Datagram> receiveFrom(std::size_t maxSize) override {
        auto datagram = m_inner.receiveFrom(maxSize);
        if (datagram)
            ++read;
        return datagram;
    }
    int lastError() const override { return m_inner.lastError(); }

    int sent = 0;
    int read = 0;

private:
    SntpSocket m_inner;
};

// The real clock to read; a step is only recorded.
class RecordingClock final : public ClockPort {
public:
    CalendarTime utcNow() override { return of(QDateTime::currentDateTimeUtc()); }
    CalendarTime localNow() override { return of(QDateTime::currentDateTime()); }
    void stepClock(std::int64_t offsetMicroseconds, SetDone done) override {
        steps.push_back(offsetMicroseconds);
        done({true, {}});
    }
    std::vector<std::int64_t> steps;

private:
    static CalendarTime of(const QDateTime& t) {
        return {t.date().year(),   t.date().month(),  t.date().day(), t.time().hour(),
                t.time().minute(), t.time().second(), t.time().msec()};
    }
};

} // namespace kelvane::testing
