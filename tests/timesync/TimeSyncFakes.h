#pragma once

#include "ClockPort.h"
#include "DatagramSocket.h"
#include "DateTimeValue.h"
#include "OnlineState.h"
#include "SyncPageView.h"
#include "TimeServers.h"
#include "TimeSync.h"

#include <cstdio>
#include <deque>
#include <map>
#include <vector>

namespace kelvane::testing {

// The socket as the synchroniser sees it: records what it is asked, connects or fails at
// once or when told, and delivers datagrams the test hands it.
class FakeSocket final : public DatagramSocket {
public:
    enum class OnConnect { Connect, Fail, Wait };

    OnConnect onConnect = OnConnect::Connect;
    int failCode = 11001;
    std::string resolvedAddress = "192.0.2.10";
    std::uint16_t resolvedPort = 123;
    bool dropSends = false;

    int closes = 0;
    bool isOpen() const { return m_open; }
    int connects = 0;
    std::vector<std::vector<std::uint8_t>> sent;

    void close() override {
        ++closes;
        m_open = false;
        m_waiting = false;
        m_server.clear();
        m_serverPort = 0;
    }
    void setProtocol(const std::string& proto) override {
        check("Proto");
        m_proto = proto;
    }
    std::string protocol() const override { return m_proto; }
    void setPort(const std::string& port) override {
        check("Port");
        m_port = port;
    }
    std::string port() const override { return m_port; }
    void setAddress(const std::string& addr) override {
        check("Addr");
        m_addr = addr;
    }
    std::string address() const override { return m_addr; }

    void connectToServer() override {
        ++connects;
        m_open = true;
        switch (onConnect) {
        case OnConnect::Connect:
            connectNow();
            break;
        case OnConnect::Fail:
            failNow(failCode);
            break;
        case OnConnect::Wait:
            m_waiting = true;
            break;
        }
    }
    std::string serverAddress() const override { return m_server; }
    std::uint16_t serverPort() const override { return m_serverPort; }
    bool send(const std::uint8_t* data, std::size_t size) override {
        if (!dropSends)
            sent.emplace_back(data, data + size);
        return true;
    }
    std::optional<Datagram> receiveFrom(std::size_t maxSize) override {
        if (m_incoming.empty())
            return std::nullopt;
        Datagram d = m_incoming.front();
        m_incoming.pop_front();
        if (d.data.size() > maxSize)
            d.data.resize(maxSize);
        return d;
    }
    int lastError() const override { return m_lastError; }

    bool isWaiting() const { return m_waiting; }
    // Ends a waiting Connect.
    void finishConnect() {
        if (m_waiting) {
            m_waiting = false;
            connectNow();
        }
    }
    void failNow(int code) {
        m_waiting = false;
        m_lastError = code;
        notifyError();
    }
    // A datagram arrives.
    void deliver(std::vector<std::uint8_t> data, std::string from, std::uint16_t port) {
        m_incoming.push_back({std::move(data), std::move(from), port});
        notifyDataAvailable();
    }
    void deliverFromServer(std::vector<std::uint8_t> data) {
        deliver(std::move(data), resolvedAddress, resolvedPort);
    }

private:
    void check(const char* property) const {
        if (m_open)
            throw SocketStateError(std::string("Cannot change ") + property + " if not closed");
    }
    void connectNow() {
        m_server = resolvedAddress;
        m_serverPort = resolvedPort;
        notifyConnected();
    }

    bool m_open = false;
    bool m_waiting = false;
    std::string m_proto, m_port, m_addr, m_server;
    std::uint16_t m_serverPort = 0;
    int m_lastError = 0;
    std::deque<Datagram> m_incoming;
};

// The page's controls: texts (with the history of the status line), the two boxes, the
// check box. The user's choices (selectServerEntry, selectIntervalEntry, tickSyncBox) reach
// the synchroniser as the page's do; what the synchroniser shows is recorded.
class FakeView final : public SyncPageView {
public:
    TimeSync* sync = nullptr;
    std::map<PageText, std::string> texts;
    std::vector<std::string> statusHistory;
    int serversIndex = -1;
    int interval = -1;
    bool ticked = false;
    std::string separator = ".";

    void setText(PageText field, const std::string& text) override {
        texts[field] = text;
        if (field == PageText::Status)
            statusHistory.push_back(text);
    }
    std::string text(PageText field) const {
        const auto it = texts.find(field);
        return it == texts.end() ? std::string() : it->second;
    }
    std::string status() const { return text(PageText::Status); }

    // The user.
    void selectServerEntry(int index) {
        serversIndex = index;
        if (sync != nullptr)
            sync->serverChosen(index);
    }
    void selectIntervalEntry(int index) {
        interval = index;
        if (sync != nullptr)
            sync->intervalChosen(index);
    }
    void tickSyncBox(bool tick) {
        ticked = tick;
        if (sync != nullptr)
            sync->syncBoxTicked(tick);
    }

    // The synchroniser.
    void showServerEntry(int index) override { serversIndex = index; }
    void showIntervalEntry(int index) override { interval = index; }
    void showSyncTicked(bool t) override { ticked = t; }
    std::string shortDateText(const CalendarTime& t) const override {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", t.year, t.month, t.day);
        return buffer;
    }
    std::string longTimeText(const CalendarTime& t) const override {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", t.hour, t.minute, t.second);
        return buffer;
    }
    std::string decimalSeparator() const override { return separator; }
};

// A clock the test moves; a step of the clock is recorded and answered at once or when the
// test says (the clock itself does not move).
class FakeClock final : public ClockPort {
public:
    DateTimeValue utc = DateTimeValue::fromCalendar({2026, 3, 14, 22, 0, 0, 0});
    DateTimeValue local = DateTimeValue::fromCalendar({2026, 3, 14, 23, 0, 0, 0});
    bool answerAtOnce = true;
    SetResult answer{true, {}};
    // The offsets asked for, in microseconds.
    std::vector<std::int64_t> steps;
    std::vector<SetDone> pending;

    CalendarTime utcNow() override { return utc.calendar(); }
    CalendarTime localNow() override { return local.calendar(); }
    void stepClock(std::int64_t offsetMicroseconds, SetDone done) override {
        steps.push_back(offsetMicroseconds);
        if (answerAtOnce)
            done(answer);
        else
            pending.push_back(std::move(done));
    }
    void advanceMs(std::int64_t ms) {
        utc = utc.plusMilliseconds(ms);
        local = local.plusMilliseconds(ms);
    }
};

class FakeOnline final : public OnlineState {
public:
    bool online = true;
    bool isOnline() const override { return online; }
};

} // namespace kelvane::testing
