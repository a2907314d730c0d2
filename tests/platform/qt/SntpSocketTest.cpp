#include "SntpSocket.h"

#include "LoopbackNamespace.h"

#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>
#include <ostream>

// The socket against real datagram sockets and the C library's resolver, in a loopback-only
// namespace with its own /etc/hosts and a DNS server of the test's own on 127.0.0.1:53.

namespace kelvane {
namespace {

constexpr int kWaitMs = 5000;

// Answers every DNS query with "no such name" (RCODE 3), as a real server does for an
// unknown name, so the resolver's answer is a definite "not found".
class NoSuchNameServer final {
public:
    NoSuchNameServer() {
        m_socket.bind(QHostAddress::LocalHost, 53);
        QObject::connect(&m_socket, &QUdpSocket::readyRead, [this] {
            while (m_socket.hasPendingDatagrams()) {
                QHostAddress from;
                quint16 port = 0;
                QByteArray query(static_cast<int>(m_socket.pendingDatagramSize()), '\0');
                m_socket.readDatagram(query.data(), query.size(), &from, &port);
                if (query.size() < 12)
                    continue;
                QByteArray answer = query;
                answer[2] = static_cast<char>(0x81 | (query[2] & 0x78)); // response, RD
                answer[3] = static_cast<char>(0x83);                     // RA, NXDOMAIN
                for (int i = 6; i < 12; ++i)
                    answer[i] = 0; // no answer, authority or additional records
                m_socket.writeDatagram(answer, from, port);
            }
        });
    }
    bool isListening() const { return m_socket.state() == QAbstractSocket::BoundState; }

private:
    QUdpSocket m_socket;
};

class SntpSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        KELVANE_REQUIRE_LOOPBACK_NAMESPACE();
        ASSERT_TRUE(testing::setHosts("127.0.0.1 localhost\n127.0.0.1 time.example.test\n"
                                      "2001:db8::1 six.example.test\n"));
        socket.setConnectedHandler([this] { events.push_back("connected"); });
        socket.setErrorHandler(
            [this] { events.push_back("error " + std::to_string(socket.lastError())); });
        socket.setDataHandler([this] { events.push_back("data"); });
    }

    void connectTo(const std::string& name, quint16 port) {
        socket.close();
        socket.setProtocol("udp");
        socket.setPort(std::to_string(port));
        socket.setAddress(name);
        socket.connectToServer();
    }
    bool waitForEvents(std::size_t count) {
        return QTest::qWaitFor([&] { return events.size() >= count; }, kWaitMs);
    }

    SntpSocket socket;
    std::vector<std::string> events;
};

TEST_F(SntpSocketTest, ConnectsToANameAfterItsLookupAndExchangesDatagrams) {
    QUdpSocket server;
    ASSERT_TRUE(server.bind(QHostAddress::LocalHost, 0));
    connectTo("time.example.test", server.localPort());
    EXPECT_TRUE(events.empty()) << "the lookup answers later, on the event loop";
    EXPECT_THROW(socket.setAddress("other"), SocketStateError);

    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(events[0], "connected");
    EXPECT_EQ(socket.address(), "time.example.test");
    EXPECT_EQ(socket.protocol(), "udp");
    EXPECT_EQ(socket.serverAddress(), "127.0.0.1");
    EXPECT_EQ(socket.serverPort(), server.localPort());

    const std::uint8_t request[48] = {0x23};
    ASSERT_TRUE(socket.send(request, sizeof request));
    ASSERT_TRUE(server.waitForReadyRead(kWaitMs));
    QHostAddress client;
    quint16 clientPort = 0;
    QByteArray got(100, '\0');
    ASSERT_EQ(server.readDatagram(got.data(), got.size(), &client, &clientPort), 48);
    EXPECT_EQ(got[0], 0x23);

    server.writeDatagram(QByteArray(60, 'x'), client, clientPort);
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(events[1], "data");
    const auto datagram = socket.receiveFrom(48);
    ASSERT_TRUE(datagram);
    EXPECT_EQ(datagram->data.size(), 48u) << "cut to the buffer";
    EXPECT_EQ(datagram->senderAddress, "127.0.0.1");
    EXPECT_EQ(datagram->senderPort, server.localPort());
}

TEST_F(SntpSocketTest, AClosedServerPortIsErrorConnectionReset) {
    quint16 closedPort = 0;
    {
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
        closedPort = probe.localPort();
    }
    connectTo("127.0.0.1", closedPort);
    ASSERT_TRUE(waitForEvents(1));
    const std::uint8_t request[48] = {0x23};
    socket.send(request, sizeof request);
    // The port's "unreachable" makes the socket readable; the read fails, the error follows.
    ASSERT_TRUE(waitForEvents(2));
    ASSERT_EQ(events[1], "data");
    EXPECT_FALSE(socket.receiveFrom(48));
    ASSERT_TRUE(waitForEvents(3));
    EXPECT_EQ(events[2], "error 10054");
}

struct LookupFailure {
    const char* name;
    const char* host;
    bool dnsAnswers;
    const char* event;
};
void PrintTo(const LookupFailure& c, std::ostream* os) {
    *os << c.name;
}

class SntpSocketLookupTest : public SntpSocketTest,
                             public ::testing::WithParamInterface<LookupFailure> {};

TEST_P(SntpSocketLookupTest, AFailedLookupIsAnErrorWithTheWinsockNumber) {
    std::unique_ptr<NoSuchNameServer> dns;
    if (GetParam().dnsAnswers) {
        dns = std::make_unique<NoSuchNameServer>();
        ASSERT_TRUE(dns->isListening());
    }
    connectTo(GetParam().host, 123);
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(events, std::vector<std::string>{GetParam().event});
    EXPECT_TRUE(socket.serverAddress().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, SntpSocketLookupTest,
    ::testing::Values(LookupFailure{"NoSuchName", "nosuch.example.test", true, "error 11001"},
                      LookupFailure{"NoNameServer", "nosuch2.example.test", false, "error 11002"},
                      LookupFailure{"NoIPv4Address", "six.example.test", false, "error 11004"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SntpSocketTest, CloseDuringTheLookupRaisesNothing) {
    connectTo("time.example.test", 123);
    socket.close();
    QTest::qWait(200);
    EXPECT_TRUE(events.empty());
    socket.setAddress("127.0.0.1"); // closed again: may be changed
}

TEST_F(SntpSocketTest, RefusesWhatItCannotDo) {
    socket.setProtocol("tcp");
    socket.setPort("123");
    socket.setAddress("127.0.0.1");
    socket.connectToServer();
    EXPECT_EQ(events, std::vector<std::string>{"error 10043"});
    socket.close();
    socket.setProtocol("udp");
    socket.setPort("ntp-port");
    socket.connectToServer();
    EXPECT_EQ(events.back(), "error 10022");
    socket.close();
    const std::uint8_t request[48] = {0x23};
    EXPECT_FALSE(socket.send(request, sizeof request));
    ASSERT_TRUE(waitForEvents(3));
    EXPECT_EQ(events.back(), "error 10057");
}

TEST(SntpSocketCodes, MapsQtErrorsToWinsockNumbers) {
    EXPECT_EQ(SntpSocket::winsockCode(QAbstractSocket::ConnectionRefusedError), 10054);
    EXPECT_EQ(SntpSocket::winsockCode(QAbstractSocket::NetworkError), 10051);
    EXPECT_EQ(SntpSocket::winsockCode(QAbstractSocket::SocketAccessError), 10013);
    EXPECT_EQ(SntpSocket::winsockCode(QAbstractSocket::AddressInUseError), 10048);
    EXPECT_EQ(SntpSocket::winsockCode(QAbstractSocket::DatagramTooLargeError), 10040);
    EXPECT_EQ(SntpSocket::lookupErrorCode(QHostInfo::HostNotFound), 11001);
    EXPECT_EQ(SntpSocket::lookupErrorCode(QHostInfo::UnknownError), 11002);
}

} // namespace
} // namespace kelvane
