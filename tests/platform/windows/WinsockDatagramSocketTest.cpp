#include "WinsockDatagramSocket.h"

#include <gmock/gmock.h>
#include <winsock2.h>
#include <ws2tcpip.h>

namespace kelvane::testing {
namespace {

using ::testing::AnyOf;
using ::testing::ElementsAre;

bool pumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const ULONGLONG until = GetTickCount64() + timeoutMs;
    while (!done()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= until)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(until - now), QS_ALLINPUT);
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    return true;
}

// A UDP socket on 127.0.0.1 standing in for the time server.
class LoopbackPeer final {
public:
    LoopbackPeer() {
        WSADATA data{};
        WSAStartup(MAKEWORD(2, 2), &data);
        m_socket = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        int size = sizeof address;
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        DWORD timeout = 5000;
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout),
                   sizeof timeout);
    }
    ~LoopbackPeer() {
        closesocket(m_socket);
        WSACleanup();
    }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    std::uint16_t port() const { return m_port; }
    // Waits for one datagram and answers it with `reply`; what came.
    std::string answer(const std::string& reply) {
        char buffer[512];
        sockaddr_in from{};
        int fromSize = sizeof from;
        const int got = recvfrom(m_socket, buffer, sizeof buffer, 0,
                                 reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (got <= 0)
            return {};
        sendto(m_socket, reply.data(), static_cast<int>(reply.size()), 0,
               reinterpret_cast<const sockaddr*>(&from), fromSize);
        return std::string(buffer, static_cast<std::size_t>(got));
    }

private:
    SOCKET m_socket;
    std::uint16_t m_port = 0;
};

class WinsockSocket : public ::testing::Test {
protected:
    WinsockSocket() {
        socket.setConnectedHandler([this] { events.push_back("connected"); });
        socket.setErrorHandler(
            [this] { events.push_back("error " + std::to_string(socket.lastError())); });
        socket.setDataHandler([this] { events.push_back("data"); });
    }

    void connectTo(const std::string& address, const std::string& port) {
        socket.setProtocol("udp");
        socket.setAddress(address);
        socket.setPort(port);
        socket.connectToServer();
    }
    bool waitFor(std::size_t count) {
        return pumpUntil([&] { return events.size() >= count; }, 15000);
    }

    WinsockDatagramSocket socket;
    std::vector<std::string> events;
};

TEST_F(WinsockSocket, ExchangesDatagramsWithItsServer) {
    LoopbackPeer server;
    connectTo("127.0.0.1", std::to_string(server.port()));
    EXPECT_TRUE(events.empty()) << "the lookup answers later, never inside connectToServer";
    ASSERT_TRUE(waitFor(1));
    ASSERT_THAT(events, ElementsAre("connected"));
    EXPECT_EQ(socket.serverAddress(), "127.0.0.1");
    EXPECT_EQ(socket.serverPort(), server.port());

    const std::uint8_t request[] = {0x1b, 0, 0, 0};
    ASSERT_TRUE(socket.send(request, sizeof request));
    EXPECT_EQ(server.answer("a reply longer than asked for"), std::string("\x1b\0\0\0", 4));
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(events[1], "data");
    const auto datagram = socket.receiveFrom(7);
    ASSERT_TRUE(datagram);
    EXPECT_EQ(std::string(datagram->data.begin(), datagram->data.end()), "a reply")
        << "cut to the size asked for";
    EXPECT_EQ(datagram->senderAddress, "127.0.0.1");
    EXPECT_EQ(datagram->senderPort, server.port());
    EXPECT_FALSE(socket.receiveFrom(48)) << "nothing more waits";
}

TEST_F(WinsockSocket, AClosedServerPortIsReportedAsAResetConnection) {
    std::uint16_t closedPort = 0;
    {
        LoopbackPeer gone;
        closedPort = gone.port();
    }
    connectTo("127.0.0.1", std::to_string(closedPort));
    ASSERT_TRUE(waitFor(1));
    const std::uint8_t request[48] = {0x1b};
    socket.send(request, sizeof request);
    ASSERT_TRUE(pumpUntil(
        [&] {
            // As the synchroniser does: a read when data is announced.
            if (events.back() == "data")
                socket.receiveFrom(48);
            return events.back().rfind("error", 0) == 0;
        },
        15000))
        << ::testing::PrintToString(events);
    EXPECT_EQ(events.back(), "error 10054");
}

TEST_F(WinsockSocket, ANameThatIsNotFoundFailsWithTheLookupsNumber) {
    connectTo("no-such-host.invalid", "123");
    ASSERT_TRUE(waitFor(1));
    // No name server in the tests' network namespace: "not found" or "try again".
    EXPECT_THAT(events[0], AnyOf("error 11001", "error 11002"));
}

TEST_F(WinsockSocket, RefusesWhatItCannotConnectToAtOnce) {
    const struct {
        const char* protocol;
        const char* address;
        const char* port;
        const char* event;
    } cases[] = {{"tcp", "127.0.0.1", "123", "error 10043"},
                 {"udp", "127.0.0.1", "123x", "error 10022"},
                 {"udp", "127.0.0.1", "0", "error 10022"},
                 {"udp", "", "123", "error 10039"}};
    for (const auto& c : cases) {
        events.clear();
        socket.close();
        socket.setProtocol(c.protocol);
        socket.setAddress(c.address);
        socket.setPort(c.port);
        socket.connectToServer();
        EXPECT_THAT(events, ElementsAre(c.event))
            << c.protocol << " " << c.address << ":" << c.port;
    }
    EXPECT_THROW(socket.setPort("124"), SocketStateError) << "Cannot change Port if not closed";
    events.clear();
    socket.connectToServer();
    EXPECT_THAT(events, ElementsAre("error 10056"));
}

TEST_F(WinsockSocket, AClosedSocketHearsNothingOfItsLookup) {
    LoopbackPeer server;
    connectTo("127.0.0.1", std::to_string(server.port()));
    socket.close();
    pumpUntil([] { return false; }, 300);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(socket.isOpen());
}

} // namespace
} // namespace kelvane::testing
