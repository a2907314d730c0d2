#include "CountingSocket.h"
#include "FakeMessageBox.h"
#include "LoopbackNamespace.h"
#include "QtTimerPort.h"
#include "SntpSocket.h"
#include "SystemTimePage.h"
#include "TimePeers.h"
#include "TimeSync.h"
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
// refusable ones from the server's own address and port (forged, duplicated, or answering the
// page's request but refusable), and anything at all, valid replies included, from other
// addresses and ports. Nothing may crash and nothing may be applied. A loopback-only
// namespace lets the test itself be the server on 127.0.0.1:123.

namespace kelvane {
namespace {

constexpr int kWaitMs = 8000;
using testing::kNistEntry;
using testing::waitInEventLoop;
constexpr int kNist = kNistEntry;

bool waitUntil(const std::function<bool()>& done, int timeoutMs = kWaitMs) {
    return waitInEventLoop(done, timeoutMs);
}

using testing::CountingSocket;
using testing::RecordingClock;

// A good reply to the request that carried `origin` (bytes 40..47 of the request).
QByteArray goodReply(const QByteArray& origin = QByteArray(8, '\0')) {
    QByteArray r(48, '\0');
    r[0] = 0x24;
    r[1] = 2;
    r.replace(24, 8, origin);
    const quint64 now = static_cast<quint64>(QDateTime::currentSecsSinceEpoch()) + 2208988800u;
    for (int at : {32, 40})
        for (int i = 0; i < 4; ++i)
            r[at + i] = static_cast<char>((now >> (24 - 8 * i)) & 0xFF);
    return r;
}

// Random bytes spoiled in one of the ways a reply must be refused for. Those refused only by
// the later checks echo `origin`, the random value of the page's request.
QByteArray refusableDatagram(std::mt19937& random, const QByteArray& origin) {
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray d(48 + std::uniform_int_distribution<int>(0, 40)(random), '\0');
    for (char& c : d)
        c = static_cast<char>(byte(random));
    auto first = [&d](int leap, int version, int mode) {
        d[0] = static_cast<char>((leap << 6) | (version << 3) | mode);
    };
    const int leap = std::uniform_int_distribution<int>(0, 2)(random);
    const int kind = std::uniform_int_distribution<int>(0, 7)(random);
    if (kind >= 3 && kind <= 6)
        d.replace(24, 8, origin);
    switch (kind) {
    case 0: // F1 short
        d.truncate(std::uniform_int_distribution<int>(0, 47)(random));
        break;
    case 1: // F2 version
        first(leap, std::vector<int>{0, 1, 2, 5, 6, 7}[random() % 6], 4);
        break;
    case 2: // F3 mode
        first(leap, 4, std::vector<int>{0, 1, 2, 3, 5, 6, 7}[random() % 7]);
        break;
    case 3: // 6a kiss-o'-death, but none that would end the schedule
        first(leap, 4, 4);
        d[1] = 0;
        d.replace(12, 4, random() % 2 == 0 ? "RATE" : "INIT");
        break;
    case 4: // 6b leap 3
        first(3, 4, 4);
        break;
    case 5: // 6c stratum 16 and above
        first(leap, 4, 4);
        d[1] = static_cast<char>(std::uniform_int_distribution<int>(16, 255)(random));
        break;
    case 6: // 3 zero receive or transmit time
        first(leap, 4, 4);
        d[1] = 3;
        std::fill(d.begin() + (random() % 2 == 0 ? 32 : 40), d.begin() + 48, '\0');
        break;
    default: // 2 a good reply with another origin
        d = goodReply(d.mid(24, 8));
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
    TimeSync sync(socket, clock, detector, messages, timers);
    SystemTimePage page(sync);
    page.findChild<QCheckBox*>(QStringLiteral("cbSync"))->setChecked(true);
    sync.syncPageEntered();
    page.findChild<QComboBox*>(QStringLiteral("cbServers"))->setCurrentIndex(kNist);

    QHostAddress client;
    quint16 clientPort = 0;
    // The random value of the page's next request.
    const auto nextOrigin = [&]() -> QByteArray {
        if (!waitUntil([&] { return server.hasPendingDatagrams(); }))
            return {};
        QByteArray request(100, '\0');
        if (server.readDatagram(request.data(), request.size(), &client, &clientPort) != 48)
            return {};
        return request.mid(40, 8);
    };
    ASSERT_FALSE(nextOrigin().isEmpty());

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
    // page reads before the next, so none is lost in a full receive buffer. Each batch follows
    // a request of its own.
    constexpr int kBatches = 60;
    constexpr int kBatch = 50;
    for (int b = 0; b < kBatches; ++b) {
        page.timeSync().requestTime();
        const QByteArray origin = nextOrigin();
        ASSERT_FALSE(origin.isEmpty());
        for (int i = 0; i < kBatch; ++i)
            server.writeDatagram(refusableDatagram(random, origin), client, clientPort);
        ASSERT_TRUE(waitUntil([&] { return socket.read >= (b + 1) * kBatch; }))
            << "read " << socket.read;
    }
    waitUntil([] { return false; }, 200);

    EXPECT_EQ(socket.read, kBatches * kBatch) << "strangers' datagrams reached the page";
    EXPECT_TRUE(clock.steps.empty());
    EXPECT_TRUE(page.findChild<QLineEdit*>(QStringLiteral("edtError"))->text().isEmpty());
    EXPECT_TRUE(page.findChild<QLineEdit*>(QStringLiteral("edtRTT"))->text().isEmpty());
    EXPECT_FALSE(page.timeSync().serverTime());

    // The server's real answer to a request still goes through, and steps the clock once.
    page.timeSync().requestTime();
    const QByteArray origin = nextOrigin();
    server.writeDatagram(goodReply(origin), client, clientPort);
    server.writeDatagram(goodReply(origin), client, clientPort);
    ASSERT_TRUE(waitUntil([&] { return !clock.steps.empty(); }));
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(clock.steps.size(), 1u);
    EXPECT_FALSE(page.findChild<QLineEdit*>(QStringLiteral("edtError"))->text().isEmpty());
}

} // namespace
} // namespace kelvane
