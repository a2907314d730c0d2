#include "LinuxHostLookup.h"

#include "LoopbackNamespace.h"
#include "OnlineDetector.h"

#include <QSysInfo>
#include <gtest/gtest.h>

// The C library's resolver against a private /etc/hosts, in a loopback-only namespace with
// no DNS server: nothing is looked up anywhere else.

namespace kelvane {
namespace {

class LinuxHostLookupTest : public ::testing::Test {
protected:
    void SetUp() override { KELVANE_REQUIRE_LOOPBACK_NAMESPACE(); }
    static bool hosts(const QString& lines) {
        return testing::setHosts(QStringLiteral("127.0.0.1 localhost\n") + lines);
    }

    LinuxHostLookup lookup;
};

TEST_F(LinuxHostLookupTest, GivesTheMachinesOwnName) {
    const auto name = lookup.hostName();
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, QSysInfo::machineHostName().toStdString());
}

TEST_F(LinuxHostLookupTest, GivesEveryIPv4AddressInTheResolversOrder) {
    ASSERT_TRUE(hosts("192.0.2.1 multi.example.test\n127.0.1.1 multi.example.test\n"
                      "198.51.100.9 other.example.test\n"));
    EXPECT_EQ(lookup.lookupIPv4("multi.example.test"),
              (std::vector<std::string>{"192.0.2.1", "127.0.1.1"}));
    EXPECT_EQ(lookup.lookupIPv4("other.example.test"), std::vector<std::string>{"198.51.100.9"});
}

TEST_F(LinuxHostLookupTest, FailsForAnUnknownName) {
    EXPECT_FALSE(lookup.lookupIPv4("unknown.example.test"));
}

TEST_F(LinuxHostLookupTest, FailsForANameWithOnlyAnIPv6Address) {
    ASSERT_TRUE(hosts("2001:db8::1 six.example.test\n"));
    EXPECT_FALSE(lookup.lookupIPv4("six.example.test"));
}

// The detector's host test with the machine's own name as Debian maps it, and as a
// machine with a real address has it.
TEST_F(LinuxHostLookupTest, TheDetectorCountsDebiansOwnNameMappingAsOffline) {
    const QString self = QSysInfo::machineHostName();
    ASSERT_TRUE(hosts(QStringLiteral("127.0.1.1 %1\n").arg(self)));
    EXPECT_FALSE(OnlineDetector::hostTest(lookup));
    ASSERT_TRUE(hosts(QStringLiteral("192.0.2.10 %1\n").arg(self)));
    EXPECT_TRUE(OnlineDetector::hostTest(lookup));
    ASSERT_TRUE(hosts(QStringLiteral("192.0.2.10 %1\n127.0.1.1 %1\n").arg(self)));
    EXPECT_FALSE(OnlineDetector::hostTest(lookup)) << "the last address counts";
}

} // namespace
} // namespace kelvane
