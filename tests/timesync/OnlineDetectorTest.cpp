#include "OnlineDetector.h"

#include "BackgroundRunner.h"
#include "FakeTimerPort.h"
#include "HostLookupPort.h"

#include <deque>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>

namespace kelvane {
namespace {

class FakeHosts final : public HostLookupPort {
public:
    std::optional<std::string> name = std::string("kelvane-box");
    // Answers for successive lookups; the last one repeats.
    std::deque<std::optional<std::vector<std::string>>> answers{
        std::vector<std::string>{"192.0.2.7"}};
    bool throwOnLookup = false;
    int lookups = 0;

    std::optional<std::string> hostName() override { return name; }
    std::optional<std::vector<std::string>> lookupIPv4(const std::string& host) override {
        ++lookups;
        lastLookedUp = host;
        if (throwOnLookup)
            throw std::runtime_error("resolver exploded");
        auto answer = answers.front();
        if (answers.size() > 1)
            answers.pop_front();
        return answer;
    }
    std::string lastLookedUp;
};

class FakeRemote final : public RemoteAccessPort {
public:
    std::optional<unsigned char> value;
    std::optional<unsigned char> remoteConnection() override { return value; }
};

// Runs work at once, or holds it until the test delivers it.
class FakeRunner final : public BackgroundRunner {
public:
    bool holdWork = false;
    std::vector<std::pair<std::function<void()>, std::function<void()>>> held;

    void run(std::function<void()> work, std::function<void()> done) override {
        if (holdWork) {
            held.emplace_back(std::move(work), std::move(done));
            return;
        }
        work();
        done();
    }
    void deliver() {
        auto jobs = std::move(held);
        held.clear();
        for (auto& [work, done] : jobs) {
            work();
            done();
        }
    }
};

class OnlineDetectorTest : public ::testing::Test {
protected:
    std::unique_ptr<OnlineDetector> make(RemoteAccessPort* remoteAccess = nullptr) {
        auto d = std::make_unique<OnlineDetector>(hosts, remoteAccess, timers, runner);
        d->setChangedHandler(
            [this](OnlineDetector& sender) { changes.push_back(sender.isOnline()); });
        return d;
    }

    FakeHosts hosts;
    FakeRemote remote;
    testing::FakeTimerPort timers;
    testing::FakeTimer& timer() { return timers.timer(); }
    FakeRunner runner;
    std::vector<bool> changes;
};

TEST_F(OnlineDetectorTest, StartsEnabledPollingEverySecondAndOffline) {
    auto detector = make();
    EXPECT_TRUE(detector->isEnabled());
    EXPECT_EQ(detector->pollInterval(), 1000u);
    EXPECT_FALSE(detector->isOnline());
    EXPECT_EQ(timer().starts, 1);
    EXPECT_EQ(timer().intervalMs(), 1000u);
}

TEST_F(OnlineDetectorTest, ATickLooksTheOwnNameUpTwiceWithoutRemoteAccess) {
    auto detector = make();
    timer().fire();
    EXPECT_TRUE(detector->isOnline());
    EXPECT_EQ(hosts.lookups, 2);
    EXPECT_EQ(hosts.lastLookedUp, "kelvane-box");
    // Raised after both steps: each compares with the value from before the tick.
    EXPECT_EQ(changes, (std::vector<bool>{true, true}));
}

TEST_F(OnlineDetectorTest, WithNobodyToSeeTheFirstAnswerOneLookupAnswersForBoth) {
    auto detector = make();
    detector->setChangedHandler(nullptr);
    hosts.answers = {std::vector<std::string>{"192.0.2.7"}, std::vector<std::string>{"127.0.0.1"}};
    timer().fire();
    EXPECT_EQ(hosts.lookups, 1);
    EXPECT_TRUE(detector->isOnline());
    timer().fire();
    EXPECT_EQ(hosts.lookups, 2);
    EXPECT_FALSE(detector->isOnline());
}

struct AddressCase {
    const char* name;
    std::optional<std::vector<std::string>> addresses;
    bool online;
};
void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.name;
}

class HostTestTable : public ::testing::TestWithParam<AddressCase> {};

TEST_P(HostTestTable, JudgesByTheLastAddress) {
    FakeHosts hosts;
    hosts.answers = {GetParam().addresses};
    EXPECT_EQ(OnlineDetector::hostTest(hosts), GetParam().online);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, HostTestTable,
    ::testing::Values(
        AddressCase{"RealAddress", std::vector<std::string>{"192.0.2.7"}, true},
        AddressCase{"Loopback", std::vector<std::string>{"127.0.0.1"}, false},
        AddressCase{"DebianOwnName", std::vector<std::string>{"127.0.1.1"}, false},
        AddressCase{"AnyOf127Slash8", std::vector<std::string>{"127.255.3.4"}, false},
        AddressCase{"LastIsLoopback", std::vector<std::string>{"192.0.2.7", "127.0.0.1"}, false},
        AddressCase{"LastIsReal", std::vector<std::string>{"127.0.1.1", "198.51.100.2"}, true},
        AddressCase{"NotLoopbackThough127InIt", std::vector<std::string>{"10.127.0.1"}, true},
        AddressCase{"EmptyList", std::vector<std::string>{}, false},
        AddressCase{"EmptyText", std::vector<std::string>{""}, false},
        AddressCase{"LookupFailed", std::nullopt, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(OnlineDetectorTest, AnUnreadableHostNameIsOffline) {
    hosts.name.reset();
    EXPECT_FALSE(OnlineDetector::hostTest(hosts));
    EXPECT_EQ(hosts.lookups, 0);
}

TEST_F(OnlineDetectorTest, RaisesOnChangedAfterEachStepUnlessTheSecondTurnsItBack) {
    auto detector = make();
    // First test online, second offline: changed after step 2, back after step 3.
    hosts.answers = {std::vector<std::string>{"192.0.2.7"}, std::vector<std::string>{"127.0.0.1"}};
    timer().fire();
    EXPECT_FALSE(detector->isOnline());
    EXPECT_EQ(changes, std::vector<bool>{true});

    // Both steps online: raised twice, each compared with the value before the tick.
    changes.clear();
    hosts.answers = {std::vector<std::string>{"192.0.2.7"}};
    timer().fire();
    EXPECT_EQ(changes, (std::vector<bool>{true, true}));

    // No change: not raised.
    changes.clear();
    timer().fire();
    EXPECT_TRUE(changes.empty());
}

TEST_F(OnlineDetectorTest, TheRemoteAccessFlagMakesItOnlineAndSparesTheSecondLookup) {
    hosts.answers = {std::vector<std::string>{"127.0.0.1"}};
    remote.value = 1;
    auto detector = make(&remote);
    timer().fire();
    EXPECT_TRUE(detector->isOnline());
    EXPECT_EQ(hosts.lookups, 1);
    EXPECT_EQ(changes, std::vector<bool>{true});

    remote.value = 0;
    changes.clear();
    timer().fire();
    EXPECT_FALSE(detector->isOnline());
    EXPECT_EQ(changes, (std::vector<bool>{false, false}));
}

TEST_F(OnlineDetectorTest, AnUnreadableRemoteAccessValueFallsBackToTheHostTest) {
    auto detector = make(&remote);
    timer().fire();
    EXPECT_TRUE(detector->isOnline());
    EXPECT_EQ(hosts.lookups, 2);
}

TEST_F(OnlineDetectorTest, SettingAPropertyRestartsOrStopsTheTimer) {
    auto detector = make();
    detector->setPollInterval(1000);
    detector->setEnabled(true);
    EXPECT_EQ(timer().starts, 1);

    detector->setPollInterval(250);
    EXPECT_EQ(timer().intervalMs(), 250u);
    EXPECT_TRUE(timer().isActive());

    detector->setEnabled(false);
    EXPECT_FALSE(timer().isActive());
    detector->setEnabled(true);
    EXPECT_TRUE(timer().isActive());

    timer().fire();
    ASSERT_TRUE(detector->isOnline());
    detector->setPollInterval(0);
    EXPECT_FALSE(timer().isActive());
    hosts.answers = {std::nullopt};
    timer().fire();
    EXPECT_TRUE(detector->isOnline()) << "frozen at its last value";
}

TEST_F(OnlineDetectorTest, DestructionStopsThePolling) {
    auto detector = make();
    ASSERT_TRUE(timer().isActive());
    detector.reset();
    EXPECT_TRUE(timers.timers.empty()) << "the polling timer went with the detector";
}

TEST_F(OnlineDetectorTest, LookupsRunOffTheTickAndATickMeanwhileIsDropped) {
    runner.holdWork = true;
    auto detector = make();
    timer().fire();
    EXPECT_TRUE(detector->isTesting());
    EXPECT_FALSE(detector->isOnline());
    timer().fire();
    EXPECT_EQ(runner.held.size(), 1u);

    runner.deliver();
    EXPECT_TRUE(detector->isOnline());
    EXPECT_FALSE(detector->isTesting());
    EXPECT_EQ(hosts.lookups, 2);
}

TEST_F(OnlineDetectorTest, AResultArrivingAfterTheDetectorIsGoneIsDropped) {
    runner.holdWork = true;
    auto detector = make();
    timer().fire();
    detector.reset();
    runner.deliver();
    EXPECT_TRUE(changes.empty());
}

TEST_F(OnlineDetectorTest, AnExceptionEndsTheTickAndReachesTheDisplay) {
    auto detector = make();
    std::vector<std::string> shown;
    detector->setExceptionDisplay([&](const std::string& m) { shown.push_back(m); });
    hosts.throwOnLookup = true;
    timer().fire();
    EXPECT_EQ(shown, std::vector<std::string>{"resolver exploded"});
    EXPECT_FALSE(detector->isOnline());
    // Polling goes on.
    hosts.throwOnLookup = false;
    timer().fire();
    EXPECT_TRUE(detector->isOnline());
}

} // namespace
} // namespace kelvane
