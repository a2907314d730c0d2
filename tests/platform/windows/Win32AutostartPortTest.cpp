#include "Win32AutostartPort.h"

#include "Win32ErrorText.h"

#include <gmock/gmock.h>
#include <optional>
#include <stdexcept>
#include <windows.h>

namespace kelvane::testing {
namespace {

// One key for each test process: CTest runs them side by side on one registry.
const std::string kScratchRoot =
    "Software\\Kelvane Tests\\" + std::to_string(GetCurrentProcessId());
const std::string kScratchKey = kScratchRoot + "\\Run";
constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kPath = "C:\\Program Files\\Kelvane PRO\\kelvane.exe";

struct StoredValue {
    DWORD type;
    std::string data;
};

std::optional<StoredValue> readValue(const std::string& subKey, const std::string& name) {
    char data[1024] = {};
    DWORD type = 0;
    DWORD size = sizeof data;
    if (RegGetValueA(HKEY_CURRENT_USER, subKey.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND,
                     &type, data, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return StoredValue{type, std::string(data)};
}

bool keyExists(const std::string& subKey) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// A Run key of the tests' own under HKEY_CURRENT_USER of the throwaway Wine prefix.
class Win32Autostart : public ::testing::Test {
protected:
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, kScratchRoot.c_str());
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kScratchKey.c_str(), 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kScratchRoot.c_str()); }

    Win32AutostartPort autostart{kScratchKey};
};

TEST_F(Win32Autostart, AddsTheQuotedPathAsAStringReplacingAnOldValue) {
    autostart.add("KLV - Timer Stopped", "C:\\old\\kelvane.exe");
    autostart.add("KLV - Timer Stopped", kPath);

    const auto stored = readValue(kScratchKey, "KLV - Timer Stopped");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(stored->data, std::string("\"") + kPath + "\"");
}

TEST_F(Win32Autostart, KeepsAPathOutsideTheAnsiCodePageWhole) {
    // UTF-8 inside; the value holds the same letters as UTF-16.
    autostart.add("KLV - Timer Stopped",
                  "C:\\Programme\\K\xc3\xa9lvane \xe6\x99\x82\xe8\xa8\x88\\kelvane.exe");
    wchar_t data[512] = {};
    DWORD size = sizeof data;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER,
                           std::wstring(kScratchKey.begin(), kScratchKey.end()).c_str(),
                           L"KLV - Timer Stopped", RRF_RT_REG_SZ, nullptr, data, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(data), L"\"C:\\Programme\\K\u00e9lvane \u6642\u8a08\\kelvane.exe\"");
}

TEST_F(Win32Autostart, RemovesTheValueAndAMissingOneIsNoError) {
    autostart.add("KLV - Timer Stopped", kPath);
    autostart.add("reboot: 00 : 01 : 59", kPath);
    autostart.remove("KLV - Timer Stopped");
    EXPECT_NO_THROW(autostart.remove("KLV - Timer Stopped"));

    EXPECT_FALSE(readValue(kScratchKey, "KLV - Timer Stopped").has_value());
    EXPECT_TRUE(readValue(kScratchKey, "reboot: 00 : 01 : 59").has_value());
}

TEST_F(Win32Autostart, AMissingKeyIsNeverCreated) {
    RegDeleteTreeA(HKEY_CURRENT_USER, kScratchRoot.c_str());
    EXPECT_NO_THROW(autostart.add("KLV - Timer Stopped", kPath));
    EXPECT_NO_THROW(autostart.remove("KLV - Timer Stopped"));
    EXPECT_FALSE(keyExists(kScratchKey));
}

TEST_F(Win32Autostart, AFailedWriteThrowsTheSystemsMessage) {
    // Value names end at 16383 characters; the system refuses longer ones.
    const std::string tooLong(20000, 'K');
    try {
        autostart.add(tooLong, kPath);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), win32ErrorText(ERROR_INVALID_PARAMETER));
    }
}

// The one case on the user's real Run key (of the throwaway prefix); it leaves it as it was.
TEST(Win32AutostartRunKey, TakesAndDropsTheEntry) {
    const std::string name = "Kelvane autostart test entry";
    Win32AutostartPort autostart;
    autostart.add(name, kPath);
    const auto stored = readValue(kRunKey, name);
    autostart.remove(name);

    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->data, std::string("\"") + kPath + "\"");
    EXPECT_FALSE(readValue(kRunKey, name).has_value());
}

} // namespace
} // namespace kelvane::testing
