#include "DeferredSocket.h"

#include "TimeSyncFakes.h"

#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;

// The deferred socket with a recording factory: what it makes, and the events it passes on.
class DeferredSocketTest : public ::testing::Test {
protected:
    DeferredSocketTest() {
        socket.setConnectedHandler([this] { events.push_back("connected"); });
        socket.setErrorHandler(
            [this] { events.push_back("error " + std::to_string(socket.lastError())); });
        socket.setDataHandler([this] { events.push_back("data"); });
    }

    std::unique_ptr<DatagramSocket> make() {
        ++made;
        if (!available)
            return nullptr;
        auto real = std::make_unique<FakeSocket>();
        fake = real.get();
        return real;
    }

    bool available = true;
    int made = 0;
    FakeSocket* fake = nullptr;
    std::vector<std::string> events;
    DeferredSocket socket{[this] { return make(); }};
};

TEST_F(DeferredSocketTest, MakesTheSocketAtTheFirstConnectWithWhatItWasGiven) {
    socket.close();
    socket.setProtocol("udp");
    socket.setPort("123");
    socket.setAddress("time.example");
    EXPECT_EQ(made, 0) << "settings and closing make no socket";
    EXPECT_EQ(socket.port(), "123");
    EXPECT_EQ(socket.address(), "time.example");
    EXPECT_TRUE(socket.serverAddress().empty());
    EXPECT_FALSE(socket.receiveFrom(48));

    socket.connectToServer();
    ASSERT_EQ(made, 1);
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->protocol(), "udp");
    EXPECT_EQ(fake->port(), "123");
    EXPECT_EQ(fake->address(), "time.example");
    EXPECT_EQ(socket.serverAddress(), "192.0.2.10");
    EXPECT_EQ(socket.serverPort(), 123);

    const std::uint8_t request[] = {0x1b};
    EXPECT_TRUE(socket.send(request, sizeof request));
    EXPECT_THAT(fake->sent, ElementsAre(ElementsAre(0x1b)));
    fake->deliverFromServer({1, 2, 3});
    const auto reply = socket.receiveFrom(2);
    ASSERT_TRUE(reply);
    EXPECT_THAT(reply->data, ElementsAre(1, 2));
    EXPECT_THROW(socket.setAddress("other.example"), SocketStateError) << "it is the socket now";

    socket.close();
    socket.setAddress("other.example");
    fake->onConnect = FakeSocket::OnConnect::Fail;
    socket.connectToServer();
    EXPECT_EQ(made, 1) << "one socket for the run";
    EXPECT_EQ(fake->address(), "other.example");
    EXPECT_THAT(events, ElementsAre("connected", "data", "error 11001"));
}

TEST_F(DeferredSocketTest, WithoutASocketEveryConnectFailsAsNoSocketLibrary) {
    available = false;
    const std::uint8_t request[] = {0x1b};
    EXPECT_FALSE(socket.send(request, sizeof request));
    EXPECT_EQ(socket.lastError(), 10057);
    socket.setAddress("time.example");
    socket.connectToServer();
    socket.close();
    socket.connectToServer();
    EXPECT_EQ(made, 1) << "the factory is asked once";
    EXPECT_THAT(events, ElementsAre("error 10093", "error 10093"));
    EXPECT_EQ(socket.address(), "time.example");
    EXPECT_FALSE(socket.send(request, sizeof request));
}

} // namespace
} // namespace kelvane::testing
