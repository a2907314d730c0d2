#include "Win32HostLookupPort.h"

#include <gmock/gmock.h>
#include <windows.h>

namespace kelvane::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

TEST(Win32HostLookup, ReadsTheMachinesOwnName) {
    Win32HostLookupPort lookup;
    const auto name = lookup.hostName();
    ASSERT_TRUE(name.has_value());
    EXPECT_FALSE(name->empty());
    EXPECT_LT(name->size(), 64u);

    char dnsName[256] = {};
    DWORD size = sizeof dnsName;
    ASSERT_TRUE(GetComputerNameExA(ComputerNameDnsHostname, dnsName, &size));
    EXPECT_TRUE(CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, name->c_str(), -1, dnsName, -1) ==
                CSTR_EQUAL)
        << *name << " vs " << dnsName;
}

TEST(Win32HostLookup, ResolvesLoopbackNames) {
    Win32HostLookupPort lookup;
    const auto localhost = lookup.lookupIPv4("localhost");
    ASSERT_TRUE(localhost.has_value());
    EXPECT_THAT(*localhost, Contains("127.0.0.1"));
    EXPECT_THAT(lookup.lookupIPv4("127.0.0.1"), ::testing::Optional(ElementsAre("127.0.0.1")));
}

TEST(Win32HostLookup, AFailedLookupGivesNothing) {
    // A label longer than 63 characters cannot be put into a query, so the resolver fails
    // without sending anything.
    Win32HostLookupPort lookup;
    EXPECT_EQ(lookup.lookupIPv4(std::string(70, 'k') + ".invalid"), std::nullopt);
}

} // namespace
} // namespace kelvane::testing
