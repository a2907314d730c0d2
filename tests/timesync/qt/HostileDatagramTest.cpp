#include "FakeMessageBox.h"
#include "LoopbackNamespace.h"
#include "QtTimerPort.h"
#include "SntpSocket.h"
#include "SystemTimePage.h"
#include "TimePeers.h"
#include "TimeSyncFakes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEventLoop>
#include <QLineEdit>
#include <QSysInfo>
#include <QTimer>
#include <QUdpSocket>
#include <functional>
#include <gtest/gtest.h>
#include <random>

// Thousands of hostile datagrams at the System time page's real socket: malformed or
// refusable ones from the server's own address and port, and anything at all, valid replies
// included, from other addresses and ports. Nothing may crash and nothing may be applied.
// A loopback-only namespace lets the test itself be the server on 127.0.0.1:123.

namespace kelvane {
namespace {

constexpr int kWaitMs = 8000;
using testing::kNistEntry;
using testing::waitInEventLoop;
constexpr int kNist = kNistEntry;

bool waitUntil(const std::function<bool()>& done, int timeoutMs = kWaitMs) {
    return waitInEventLoop(done, timeoutMs);
}

// The page's real socket, counting the datagrams the page reads through it.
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
        return m_inner.send(data, size);
    }
    std::optional<Datagram> receiveFrom(std::size_t maxSize) override {
        auto datagram = m_inner.receiveFrom(maxSize);
        if (datagram)
            ++read;
        return datagram;
    }
    int lastError() const override { return m_inner.lastError(); }

    int read = 0;

private:
    SntpSocket m_inner;
};

// The real clock to read; setting it is only recorded.
class RecordingClock final : public ClockPort {
public:
    CalendarTime utcNow() override { return of(QDateTime::currentDateTimeUtc()); }
    CalendarTime localNow() override { return of(QDateTime::currentDateTime()); }
    void setLocalTime(const CalendarTime& local, SetDone done) override {
        sets.push_back(local);
        done({true, {}});
    }
    std::vector<CalendarTime> sets;

private:
    static CalendarTime of(const QDateTime& t) {
        return {t.date().year(),   t.date().month(),  t.date().day(), t.time().hour(),
                t.time().minute(), t.time().second(), t.time().msec()};
    }
};

QByteArray goodReply() {
    QByteArray r(48, '\0');
    r[0] = 0x24;
    r[1] = 2;
    const quint64 now = static_cast<quint64>(QDateTime::currentSecsSinceEpoch()) + 2208988800u;
    for (int at : {32, 40})
        for (int i = 0; i < 4; ++i)
            r[at + i] = static_cast<char>((now >> (24 - 8 * i)) & 0xFF);
    return r;
}

// Random bytes spoiled in one of the ways a reply must be refused for.
QByteArray refusableDatagram(std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray d(48 + std::uniform_int_distribution<int>(0, 40)(random), '\0');
    for (char& c : d)
        c = static_cast<char>(byte(random));
    auto first = [&d](int leap, int version, int mode) {
        d[0] = static_cast<char>((leap << 6) | (version << 3) | mode);
    };
    const int leap = std::uniform_int_distribution<int>(0, 2)(random);
    switch (std::uniform_int_distribution<int>(0, 6)(random)) {
    case 0: // F1 short
        d.truncate(std::uniform_int_distribution<int>(0, 47)(random));
        break;
    case 1: // F2 version
        first(leap, std::vector<int>{0, 1, 2, 5, 6, 7}[random() % 6], 4);
        break;
    case 2: // F3 mode
        first(leap, 4, std::vector<int>{0, 1, 2, 3, 5, 6, 7}[random() % 7]);
        break;
    case 3: // 6a kiss-o'-death
        first(leap, 4, 4);
        d[1] = 0;
        break;
    case 4: // 6b leap 3
        first(3, 4, 4);
        break;
    case 5: // 6c stratum 16 and above
        first(leap, 4, 4);
        d[1] = static_cast<char>(std::uniform_int_distribution<int>(16, 255)(random));
        break;
    default: // 3 zero transmit time
        first(leap, 4, 4);
        d[1] = 3;
        std::fill(d.begin() + 40, d.begin() + 48, '\0');
        break;
    }
    return d;
}

TEST(HostileDatagramTest, NothingIsAppliedAndTheExchangeStillWorks) {
    KELVANE_REQUIRE_LOOPBACK_NAMESPACE();
    ASSERT_TRUE(
        testing::setHosts(QStringLiteral("127.0.0.1 localhost\n127.0.0.1 time.nist.gov\n")));
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    QUdpSocket server;
    ASSERT_TRUE(server.bind(QHostAddress::LocalHost, 123));
    CountingSocket socket;
    RecordingClock clock;
    testing::FakeOnline detector;
    testing::FakeMessageBox messages;
    QtTimerPort timers;
    SystemTimePage page(clock, detector, messages, timers, &socket);
    page.findChild<QCheckBox*>(QStringLiteral("cbSync"))->setChecked(true);
    page.syncPageEntered();
    page.findChild<QComboBox*>(QStringLiteral("cbServers"))->setCurrentIndex(kNist);

    ASSERT_TRUE(waitUntil([&] { return server.hasPendingDatagrams(); }));
    QHostAddress client;
    quint16 clientPort = 0;
    QByteArray request(100, '\0');
    ASSERT_EQ(server.readDatagram(request.data(), request.size(), &client, &clientPort), 48);

    // Strangers: anything at all, valid replies too, from other addresses and ports. The
    // connected socket never even sees them.
    std::vector<std::unique_ptr<QUdpSocket>> strangers;
    for (const auto& [address, port] : std::vector<std::pair<const char*, quint16>>{
             {"127.0.0.1", 0}, {"127.0.0.2", 123}, {"127.0.0.3", 0}}) {
        auto stranger = std::make_unique<QUdpSocket>();
        ASSERT_TRUE(stranger->bind(QHostAddress(QString::fromLatin1(address)), port)) << address;
        strangers.push_back(std::move(stranger));
    }
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 1500; ++i) {
        QByteArray junk(std::uniform_int_distribution<int>(0, 120)(random), '\0');
        for (char& c : junk)
            c = static_cast<char>(byte(random));
        QUdpSocket& from = *strangers[static_cast<std::size_t>(i) % strangers.size()];
        from.writeDatagram(i % 3 == 0 ? goodReply() : junk, client, clientPort);
    }

    // From the server's own address and port: thousands that must be refused, in batches the
    // page reads before the next, so none is lost in a full receive buffer.
    constexpr int kBatches = 60;
    constexpr int kBatch = 50;
    for (int b = 0; b < kBatches; ++b) {
        for (int i = 0; i < kBatch; ++i)
            server.writeDatagram(refusableDatagram(random), client, clientPort);
        ASSERT_TRUE(waitUntil([&] { return socket.read >= (b + 1) * kBatch; }))
            << "read " << socket.read;
    }
    waitUntil([] { return false; }, 200);

    EXPECT_EQ(socket.read, kBatches * kBatch) << "strangers' datagrams reached the page";
    EXPECT_TRUE(clock.sets.empty());
    EXPECT_TRUE(page.findChild<QLineEdit*>(QStringLiteral("edtError"))->text().isEmpty());
    EXPECT_TRUE(page.findChild<QLineEdit*>(QStringLiteral("edtRTT"))->text().isEmpty());
    EXPECT_FALSE(page.timeSync().serverTime());

    // The server's real answer still goes through, and sets the clock once.
    server.writeDatagram(goodReply(), client, clientPort);
    ASSERT_TRUE(waitUntil([&] { return !clock.sets.empty(); }));
    EXPECT_EQ(clock.sets.size(), 1u);
    EXPECT_FALSE(page.findChild<QLineEdit*>(QStringLiteral("edtError"))->text().isEmpty());
}

} // namespace
} // namespace kelvane
