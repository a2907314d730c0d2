// The load counters from the text of /proc: this machine's own files (trimmed), and made-up
// ones for the hardware and kernels it does not have.

#include "ProcLoad.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

// From a Debian 12 virtual machine (kernel 7.3).
constexpr const char* kProcStat = "cpu  1708817 15248 481098 33520895 25628 0 12567 546 0 0\n"
                                  "cpu0 308300 1079 73372 1996235 4179 0 2677 50 0 0\n"
                                  "cpu1 336988 890 73165 1967488 3143 0 1363 51 0 0\n"
                                  "intr 151278640 0 9 0 0 0 0 0 0 0 0 0 0 163\n"
                                  "ctxt 283741922\n"
                                  "btime 1718000000\n";

constexpr const char* kNetDev =
    "Inter-|   Receive                                                |  Transmit\n"
    " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs "
    "drop fifo colls carrier compressed\n"
    "    lo:   13289     143    0    0    0     0          0         0    13289     143    0    "
    "0    0     0       0          0\n"
    "  ifb0:       0       0    0    0    0     0          0         0        0       0    0    "
    "0    0     0       0          0\n"
    "  eth0: 345380397    8905    0    0    0     0          0         0   570492    7537    0    "
    "0    0     0       0          0\n";

constexpr const char* kDiskStats =
    "   7       0 loop0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
    "   7       1 loop1 112 0 2210 31 0 0 0 0 0 60 31 0 0 0 0 0 0\n"
    " 254       0 vda 1501334 84975 84129130 615958 9585664 204481 344074504 889061 0 458484 "
    "1662947 1356819 184 250799296 88658 2347877 69269\n"
    " 253       0 zram0 409 0 3272 2 1180 0 9440 11 0 24 13 0 0 0 0 0 0\n";

struct StatCase {
    const char* name;
    const char* text;
    std::optional<CpuTimes> expected;
};

class ProcStat : public ::testing::TestWithParam<StatCase> {};

TEST_P(ProcStat, GivesTheBusyAndTotalTicksOfAllCpus) {
    EXPECT_EQ(parseProcStat(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ProcStat,
    ::testing::Values(
        // busy = user + nice + system + irq + softirq + steal; idle and iowait are not.
        StatCase{"ThisMachine", kProcStat, CpuTimes{2218276, 35764799}},
        // guest time is already counted in user and nice.
        StatCase{"GuestCountedOnce", "cpu  100 10 50 800 40 0 0 0 60 5\n", CpuTimes{160, 1000}},
        StatCase{"IowaitIsIdle", "cpu  0 0 0 500 500 0 0 0\n", CpuTimes{0, 1000}},
        StatCase{"OldKernelFourFields", "cpu 100 0 50 850\n", CpuTimes{150, 1000}},
        StatCase{"NoLineEnd", "cpu  1 2 3 4 5 6 7 8 9 10", CpuTimes{27, 36}},
        StatCase{"Empty", "", std::nullopt},
        StatCase{"NotTheFirstLine", "intr 1 2 3\ncpu  1 2 3 4\n", std::nullopt},
        StatCase{"AOneCpuLine", "cpu0 1 2 3 4 5\n", std::nullopt},
        StatCase{"Cut", "cpu  1708817 15248 481\n", std::nullopt},
        StatCase{"NotANumber", "cpu  12 x 3 4 5\n", std::nullopt},
        StatCase{"Overflow", "cpu  99999999999999999999 0 0 0 0\n", std::nullopt}),
    [](const ::testing::TestParamInfo<StatCase>& param) { return std::string(param.param.name); });

struct CounterCase {
    const char* name;
    std::string text;
    std::optional<std::uint64_t> expected;
};

std::string counterCaseName(const ::testing::TestParamInfo<CounterCase>& info) {
    return info.param.name;
}

class NetDev : public ::testing::TestWithParam<CounterCase> {};

TEST_P(NetDev, SumsTheBytesOfEveryInterfaceButLoopback) {
    EXPECT_EQ(parseNetDev(GetParam().text), GetParam().expected);
}

constexpr const char* kNetDevHeader =
    "Inter-|   Receive                                                |  Transmit\n"
    " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs "
    "drop fifo colls carrier compressed\n";

INSTANTIATE_TEST_SUITE_P(
    Texts, NetDev,
    ::testing::Values(
        CounterCase{"ThisMachine", kNetDev, 345380397 + 570492},
        CounterCase{"SeveralInterfaces",
                    "Inter-|   Receive\n face |bytes\n"
                    "    lo: 9000000 1 0 0 0 0 0 0 9000000 1 0 0 0 0 0 0\n"
                    "wlp2s0: 1000 1 0 0 0 0 0 0 200 1 0 0 0 0 0 0\n"
                    "docker0: 30 1 0 0 0 0 0 0 4 1 0 0 0 0 0 0\n"
                    "  tun0: 5 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n",
                    1239},
        // Kernels before 2.6 glued a large count to the colon.
        CounterCase{"NumberAgainstColon",
                    "Inter-|   Receive\n face |bytes\n"
                    "  eth0:4294967296 1 0 0 0 0 0 0 7 1 0 0 0 0 0 0\n",
                    4294967303},
        CounterCase{"OnlyLoopback",
                    "Inter-|\n face |\n    lo: 13289 143 0 0 0 0 0 0 13289 143 0 0 0 0 0 0\n", 0},
        CounterCase{"Empty", "", std::nullopt},
        CounterCase{"OnlyTheHeader", kNetDevHeader, std::nullopt},
        CounterCase{"CutLine", "Inter-|\n face |\n  eth0: 345380397 8905 0 0\n", std::nullopt},
        CounterCase{"NotANumber", "Inter-|\n face |\n  eth0: many 1 0 0 0 0 0 0 7 1 0 0 0 0 0 0\n",
                    std::nullopt}),
    counterCaseName);

class DiskStats : public ::testing::TestWithParam<CounterCase> {};

TEST_P(DiskStats, SumsTheBytesOfWholeDisksOnly) {
    EXPECT_EQ(parseDiskStats(GetParam().text), GetParam().expected);
}

// A line with `read` and `written` sectors.
std::string disk(const char* name, std::uint64_t read, std::uint64_t written) {
    return std::string("   8       0 ") + name + " 10 0 " + std::to_string(read) + " 5 20 0 " +
           std::to_string(written) + " 7 0 12 12 0 0 0 0 0 0\n";
}

const std::string kManyDevices =
    disk("sda", 1000, 2000) + disk("sda1", 900, 1900) + disk("sda2", 100, 100) +
    disk("nvme0n1", 10, 20) + disk("nvme0n1p1", 5, 10) + disk("nvme0n1p2", 5, 10) +
    disk("nvme0n10", 1, 2) + disk("mmcblk0", 100000, 0) + disk("mmcblk0p1", 100000, 0) +
    disk("sr0", 7, 0) + disk("sdaa", 3, 3) + disk("sdaa1", 3, 3) + disk("loop0", 50, 50) +
    disk("loop0p1", 50, 50) + disk("ram0", 9, 9) + disk("zram0", 60, 60) + disk("dm-0", 800, 1800) +
    disk("md127", 40, 40) + disk("md127p1", 40, 40) + disk("zd0", 11, 11) +
    disk("bcache0", 13, 13) + disk("drbd1", 17, 17);

INSTANTIATE_TEST_SUITE_P(
    Texts, DiskStats,
    ::testing::Values(CounterCase{"ThisMachine", kDiskStats, (84129130ull + 344074504ull) * 512},
                      // sda, nvme0n1, nvme0n10 (a namespace of its own), mmcblk0, sr0 and sdaa.
                      CounterCase{"PartitionsAndStackedDevicesLeftOut", kManyDevices,
                                  (3000ull + 30 + 3 + 100000 + 7 + 6) * 512},
                      // Partitions listed before their disk.
                      CounterCase{"AnyOrder", disk("vda1", 5, 5) + disk("vda", 8, 8), 16ull * 512},
                      CounterCase{"OldKernelFourteenFields",
                                  "   8       0 sda 1 0 40 3 4 0 60 7 0 9 10\n"
                                  "   8       1 sda1 1 0 40 3 4 0 60 7 0 9 10\n",
                                  100ull * 512},
                      CounterCase{"OnlyLoopDevices", disk("loop0", 50, 50), 0},
                      CounterCase{"Empty", "", std::nullopt},
                      CounterCase{"CutLine", "   8       0 sda 1 0 40 3 4\n", std::nullopt},
                      CounterCase{"NotANumber", "   8       0 sda 1 0 forty 3 4 0 60 7 0 9 10\n",
                                  std::nullopt}),
    counterCaseName);

// The adapter reads the three files of a /proc folder; a missing one leaves its counter out.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

TEST(ProcLoad, ReadsTheThreeFilesOfItsFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string proc = dir.path().toStdString();
    writeText(proc + "/stat", kProcStat);
    ProcLoad load(proc);
    LoadCounters counters = load.readCounters();
    ASSERT_TRUE(counters.cpu);
    EXPECT_EQ(counters.cpu->busy, parseProcStat(kProcStat)->busy);
    EXPECT_FALSE(counters.networkBytes);
    EXPECT_FALSE(counters.diskBytes);

    std::filesystem::create_directory(proc + "/net");
    writeText(proc + "/net/dev", kNetDev);
    writeText(proc + "/diskstats", kDiskStats);
    counters = load.readCounters();
    EXPECT_EQ(counters.networkBytes, parseNetDev(kNetDev));
    EXPECT_EQ(counters.diskBytes, parseDiskStats(kDiskStats));
}

// This machine's own /proc reads, and its CPU ticks go on.
TEST(ProcLoad, ReadsThisMachinesCounters) {
    ProcLoad load;
    const LoadCounters before = load.readCounters();
    ASSERT_TRUE(before.cpu);
    ASSERT_TRUE(before.networkBytes) << "loopback alone still gives a 0";
    volatile std::uint64_t spin = 0;
    for (LoadCounters now = load.readCounters(); now.cpu->total == before.cpu->total;
         now = load.readCounters())
        spin = spin + 1;
    EXPECT_GT(load.readCounters().cpu->total, before.cpu->total);
}

} // namespace
} // namespace kelvane::testing
