#include "Win32AutostartPort.h"

#include "Win32ErrorText.h"

#include <gmock/gmock.h>
#include <optional>
#include <stdexcept>
#include <windows.h>

namespace kelvane::testing {
namespace {

constexpr const char* kScratchKey = "Software\\Kelvane Tests\\Run";
constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kPath = "C:\\Program Files\\Kelvane PRO\\kelvane.exe";

struct StoredValue {
    DWORD type;
    std::string data;
};

std::optional<StoredValue> readValue(const char* subKey, const std::string& name) {
    char data[1024] = {};
    DWORD type = 0;
    DWORD size = sizeof data;
    if (RegGetValueA(HKEY_CURRENT_USER, subKey, name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type,
                     data, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return StoredValue{type, std::string(data)};
}

bool keyExists(const char* subKey) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// A Run key of the tests' own under HKEY_CURRENT_USER of the throwaway Wine prefix.
class Win32Autostart : public ::testing::Test {
protected:
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Kelvane Tests");
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kScratchKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Kelvane Tests"); }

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

TEST_F(Win32Autostart, RemovesTheValueAndAMissingOneIsNoError) {
    autostart.add("KLV - Timer Stopped", kPath);
    autostart.add("reboot: 00 : 01 : 59", kPath);
    autostart.remove("KLV - Timer Stopped");
    EXPECT_NO_THROW(autostart.remove("KLV - Timer Stopped"));

    EXPECT_FALSE(readValue(kScratchKey, "KLV - Timer Stopped").has_value());
    EXPECT_TRUE(readValue(kScratchKey, "reboot: 00 : 01 : 59").has_value());
}

TEST_F(Win32Autostart, AMissingKeyIsNeverCreated) {
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Kelvane Tests");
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
