#include "Win32RemoteAccessPort.h"

#include <gmock/gmock.h>
#include <vector>
#include <windows.h>

namespace kelvane::testing {
namespace {

// One key for each test process: CTest runs them side by side on one registry.
const std::string kScratchRoot =
    "Software\\Kelvane Tests\\" + std::to_string(GetCurrentProcessId());
const std::string kScratchKey = kScratchRoot + "\\RemoteAccess";

struct RemoteCase {
    const char* name;
    bool keyExists;
    DWORD type; // REG_NONE: no value
    std::vector<BYTE> data;
    std::optional<unsigned char> expected;
};

// A RemoteAccess key of the tests' own under HKEY_LOCAL_MACHINE of the throwaway prefix.
class Win32RemoteAccess : public ::testing::TestWithParam<RemoteCase> {
protected:
    void SetUp() override { RegDeleteTreeA(HKEY_LOCAL_MACHINE, kScratchRoot.c_str()); }
    void TearDown() override { RegDeleteTreeA(HKEY_LOCAL_MACHINE, kScratchRoot.c_str()); }
};

TEST_P(Win32RemoteAccess, ReadsTheFirstByteOfAValueOfAtMostFourBytes) {
    const RemoteCase& c = GetParam();
    if (c.keyExists) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kScratchKey.c_str(), 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        if (c.type != REG_NONE) {
            EXPECT_EQ(RegSetValueExA(key, "Remote Connection", 0, c.type, c.data.data(),
                                     static_cast<DWORD>(c.data.size())),
                      ERROR_SUCCESS);
        }
        RegCloseKey(key);
    }
    Win32RemoteAccessPort remoteAccess(kScratchKey);
    EXPECT_EQ(remoteAccess.remoteConnection(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, Win32RemoteAccess,
    ::testing::Values(RemoteCase{"NoKey", false, REG_NONE, {}, std::nullopt},
                      RemoteCase{"NoValue", true, REG_NONE, {}, std::nullopt},
                      RemoteCase{"DwordOne", true, REG_DWORD, {1, 0, 0, 0}, 1},
                      RemoteCase{"DwordZero", true, REG_DWORD, {0, 0, 0, 0}, 0},
                      RemoteCase{"OneByte", true, REG_BINARY, {1}, 1},
                      RemoteCase{"TextOne", true, REG_SZ, {'1', 0}, '1'},
                      RemoteCase{
                          "LongerThanFourBytes", true, REG_BINARY, {1, 0, 0, 0, 0}, std::nullopt}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(Win32RemoteAccessKey, IsAbsentInAFreshWinePrefix) {
    EXPECT_EQ(Win32RemoteAccessPort().remoteConnection(), std::nullopt);
}

} // namespace
} // namespace kelvane::testing
