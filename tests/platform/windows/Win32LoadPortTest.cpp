// The load counters under Wine: GetSystemTimes (from the host's /proc/stat), GetIfTable2 (the
// host's interfaces; in scripts/test-windows' network namespace loopback alone), and the
// disks' counters, which Wine lacks.

#include "Win32LoadPort.h"

#include <atomic>
#include <gmock/gmock.h>
#include <thread>
#include <vector>
#include <winsock2.h>
#include <ws2ipdef.h>
// After the sockets' headers: without <ws2ipdef.h> first, <iphlpapi.h> leaves out
// GetIfTable2.
#include <iphlpapi.h>

namespace kelvane::testing {
namespace {

struct CpuCase {
    const char* name;
    std::uint64_t idle, kernel, user;
    std::optional<CpuTimes> times;
};

void PrintTo(const CpuCase& c, std::ostream* os) {
    *os << c.name;
}

class CpuTimesOf : public ::testing::TestWithParam<CpuCase> {};

TEST_P(CpuTimesOf, CountTheKernelsTimeBusyOnlyWithoutItsIdleTime) {
    const CpuCase& c = GetParam();
    EXPECT_EQ(cpuTimesOf(c.idle, c.kernel, c.user), c.times);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CpuTimesOf,
    ::testing::Values(CpuCase{"SomeOfEach", 600, 800, 300, CpuTimes{500, 1100}},
                      CpuCase{"AllIdle", 800, 800, 0, CpuTimes{0, 800}},
                      CpuCase{"NeverIdle", 0, 800, 300, CpuTimes{1100, 1100}},
                      CpuCase{"KernelWithoutTheIdleTime", 900, 800, 300, std::nullopt}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(Win32Load, TheCpusTicksGrowWithWorkAndTheBusyTimeIsPartOfTheTotal) {
    Win32LoadPort port;
    const LoadCounters before = port.readCounters();
    ASSERT_TRUE(before.cpu);
    EXPECT_LE(before.cpu->busy, before.cpu->total);

    // Work until the counters have seen some of it (Linux counts in 10 ms ticks).
    LoadCounters after;
    const ULONGLONG until = GetTickCount64() + 10000;
    volatile std::uint64_t sum = 0;
    do {
        for (int i = 0; i < 1000000; ++i)
            sum = sum + static_cast<std::uint64_t>(i);
        after = port.readCounters();
        ASSERT_TRUE(after.cpu);
    } while (after.cpu->busy < before.cpu->busy + 100000 && GetTickCount64() < until);
    EXPECT_GE(after.cpu->busy, before.cpu->busy + 100000) << "10 ms of work in 100 ns units";
    EXPECT_GE(after.cpu->total - before.cpu->total, after.cpu->busy - before.cpu->busy);
}

// The bytes that passed loopback, from the same table the port reads.
std::uint64_t loopbackBytes() {
    MIB_IF_TABLE2* table = nullptr;
    if (GetIfTable2(&table) != NO_ERROR)
        return 0;
    std::uint64_t bytes = 0;
    for (ULONG i = 0; i < table->NumEntries; ++i)
        if (table->Table[i].Type == IF_TYPE_SOFTWARE_LOOPBACK)
            bytes += table->Table[i].InOctets + table->Table[i].OutOctets;
    FreeMibTable(table);
    return bytes;
}

// Sends `bytes` over a TCP connection on 127.0.0.1 and reads them at the other end.
bool sendOverLoopback(std::size_t bytes) {
    WSADATA data{};
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return false;
    bool delivered = false;
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        listen(listener, 1) == 0 &&
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        std::thread sender([&] {
            const SOCKET out = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
            if (connect(out, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                const std::vector<char> chunk(64 * 1024, 'k');
                for (std::size_t sent = 0; sent < bytes;) {
                    const int n = send(out, chunk.data(), static_cast<int>(chunk.size()), 0);
                    if (n <= 0)
                        break;
                    sent += static_cast<std::size_t>(n);
                }
            }
            closesocket(out);
        });
        const SOCKET in = accept(listener, nullptr, nullptr);
        std::vector<char> buffer(64 * 1024);
        std::size_t received = 0;
        if (in != INVALID_SOCKET)
            for (int n; (n = recv(in, buffer.data(), static_cast<int>(buffer.size()), 0)) > 0;)
                received += static_cast<std::size_t>(n);
        closesocket(in);
        sender.join();
        delivered = received >= bytes;
    }
    closesocket(listener);
    WSACleanup();
    return delivered;
}

TEST(Win32Load, TheNetworksBytesLeaveLoopbackOut) {
    constexpr std::size_t kSent = 8 * 1024 * 1024;
    Win32LoadPort port;
    const std::uint64_t loopbackBefore = loopbackBytes();
    const LoadCounters before = port.readCounters();
    ASSERT_TRUE(before.networkBytes);
    ASSERT_TRUE(sendOverLoopback(kSent));
    const LoadCounters after = port.readCounters();
    ASSERT_TRUE(after.networkBytes);
    // Counted twice on loopback, as sent and as received.
    ASSERT_GE(loopbackBytes() - loopbackBefore, 2 * kSent) << "the bytes did not pass loopback";
    // Other traffic of the machine meanwhile is far less (none in a network namespace).
    EXPECT_LT(*after.networkBytes - *before.networkBytes, kSent);
}

} // namespace
} // namespace kelvane::testing
