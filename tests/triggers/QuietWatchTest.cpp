// The quiet trigger over a machine whose counters the test runs forward: quiet time that
// holds, breaks and starts over, and the status line.

#include "QuietWatch.h"

#include "TriggerCases.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

constexpr std::int64_t kStepMs = 5000;

// Load counters that run forward at the load the test asks for: one CPU at 100 ticks a
// second, counters well past zero as on a machine that has been up a while.
class Machine {
public:
    LoadSample run(std::int64_t ms, double cpuPercent, std::uint64_t networkRate = 0,
                   std::uint64_t diskRate = 0) {
        const auto ticks = static_cast<std::uint64_t>(ms / 10);
        sample.timeMs += ms;
        sample.cpu->busy +=
            static_cast<std::uint64_t>(std::llround(static_cast<double>(ticks) * cpuPercent / 100));
        sample.cpu->total += ticks;
        *sample.networkBytes += networkRate * static_cast<std::uint64_t>(ms) / 1000;
        *sample.diskBytes += diskRate * static_cast<std::uint64_t>(ms) / 1000;
        return sample;
    }

    LoadSample sample{7'200'000, CpuTimes{52'000, 720'000}, 345'380'397, 219'240'000'000};
};

// `steps` samples kStepMs apart at one load.
void feed(QuietWatch& watch, Machine& machine, int steps, double cpuPercent,
          std::uint64_t networkRate = 0, std::uint64_t diskRate = 0) {
    for (int i = 0; i < steps; ++i)
        watch.addSample(machine.run(kStepMs, cpuPercent, networkRate, diskRate));
}

TEST(QuietWatch, IsMetOnceTheLimitHeldForItsMinutes) {
    Machine machine;
    QuietWatch watch(quietLimits(5.0, std::nullopt, std::nullopt, 1));
    watch.addSample(machine.sample);
    feed(watch, machine, 11, 2.0);
    EXPECT_EQ(watch.quietMs(), 55'000);
    EXPECT_FALSE(watch.isMet());
    feed(watch, machine, 1, 2.0);
    EXPECT_TRUE(watch.isMet());
    EXPECT_EQ(watch.status(), "quiet 1 of 1 min: CPU 2 %");
}

TEST(QuietWatch, ALoudIntervalStartsTheTimeAgain) {
    Machine machine;
    QuietWatch watch(quietLimits(5.0, std::nullopt, std::nullopt, 1));
    watch.addSample(machine.sample);
    feed(watch, machine, 8, 2.0);
    feed(watch, machine, 1, 50.0);
    EXPECT_EQ(watch.quietMs(), 0);
    EXPECT_EQ(watch.status(), "quiet 0 of 1 min: CPU 50 %");
    feed(watch, machine, 11, 2.0);
    EXPECT_FALSE(watch.isMet());
    feed(watch, machine, 1, 2.0);
    EXPECT_TRUE(watch.isMet());
    // Met is no latch: the window decides what to do once it is.
    feed(watch, machine, 1, 6.0);
    EXPECT_FALSE(watch.isMet());
}

TEST(QuietWatch, EveryLimitSetMustHoldAtOnce) {
    Machine machine;
    QuietWatch watch(quietLimits(5.0, 50 * kKB, kMB, 1));
    watch.addSample(machine.sample);
    feed(watch, machine, 4, 1.0, 100 * kKB, 0);
    EXPECT_EQ(watch.quietMs(), 0);
    feed(watch, machine, 4, 1.0, 10 * kKB, 2 * kMB);
    EXPECT_EQ(watch.quietMs(), 0);
    // At the limits is quiet.
    feed(watch, machine, 4, 5.0, 50 * kKB, kMB);
    EXPECT_EQ(watch.quietMs(), 4 * kStepMs);
}

TEST(QuietWatch, OnlyTheCountersOfTheLimitsSetAreNeeded) {
    Machine machine;
    QuietWatch watch(quietLimits(std::nullopt, std::nullopt, kMB, 1));
    for (int i = 0; i < 3; ++i) {
        LoadSample sample = machine.run(kStepMs, 90.0, 0, 10 * kKB);
        sample.cpu.reset();
        sample.networkBytes.reset();
        watch.addSample(sample);
    }
    EXPECT_EQ(watch.quietMs(), 2 * kStepMs);
    EXPECT_EQ(watch.status(), "quiet 0 of 1 min: disk 10 KB/s");
}

struct FaultCase {
    const char* name;
    // The sample that breaks the measurement, made after 30 s of quiet.
    std::function<LoadSample(Machine&)> fault;
    // The quiet time two quiet samples after it: only what came after the fault counts.
    std::int64_t quietAfterTwoMore;
};

class QuietWatchFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(QuietWatchFaults, StartTheMeasurementOverWithoutAFalseRate) {
    Machine machine;
    QuietWatch watch(quietLimits(5.0, 50 * kKB, kMB, 1));
    watch.addSample(machine.sample);
    feed(watch, machine, 6, 1.0, kKB, kKB);
    ASSERT_EQ(watch.quietMs(), 30'000);

    watch.addSample(GetParam().fault(machine));
    EXPECT_EQ(watch.quietMs(), 0);
    EXPECT_EQ(watch.status(), "quiet 0 of 1 min: measuring");
    EXPECT_EQ(watch.networkBytesPerSecond(), std::nullopt);

    feed(watch, machine, 2, 1.0, kKB, kKB);
    EXPECT_EQ(watch.quietMs(), GetParam().quietAfterTwoMore);
    ASSERT_TRUE(watch.networkBytesPerSecond());
    EXPECT_DOUBLE_EQ(*watch.networkBytesPerSecond(), static_cast<double>(kKB));
    EXPECT_DOUBLE_EQ(*watch.cpuPercent(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Counters, QuietWatchFaults,
    ::testing::Values(FaultCase{"InterfaceWentAway",
                                [](Machine& m) {
                                    m.run(kStepMs, 1.0, kKB, kKB);
                                    *m.sample.networkBytes -= 300'000'000;
                                    return m.sample;
                                },
                                2 * kStepMs},
                      FaultCase{"CounterWrapped",
                                [](Machine& m) {
                                    m.run(kStepMs, 1.0, kKB, kKB);
                                    *m.sample.diskBytes = 4096;
                                    return m.sample;
                                },
                                2 * kStepMs},
                      FaultCase{"CpuTicksBackwards",
                                [](Machine& m) {
                                    m.run(kStepMs, 1.0, kKB, kKB);
                                    m.sample.cpu = CpuTimes{100, 1000};
                                    return m.sample;
                                },
                                2 * kStepMs},
                      // A disk plugged in, or an interface moved in, with traffic from before.
                      FaultCase{"DeviceCameWithItsCounters",
                                [](Machine& m) {
                                    m.run(kStepMs, 1.0, kKB, kKB);
                                    *m.sample.diskBytes += std::uint64_t{40} << 40;
                                    return m.sample;
                                },
                                2 * kStepMs},
                      FaultCase{"ClockBackwards",
                                [](Machine& m) {
                                    m.sample.timeMs -= 60'000;
                                    return m.sample;
                                },
                                2 * kStepMs},
                      // /proc/net/dev could not be read: that sample is no base either.
                      FaultCase{"CounterMissing",
                                [](Machine& m) {
                                    LoadSample sample = m.run(kStepMs, 1.0, kKB, kKB);
                                    sample.networkBytes.reset();
                                    return sample;
                                },
                                kStepMs}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

TEST(QuietWatch, PassesOverSamplesThatMeasureNothing) {
    Machine machine;
    QuietWatch watch(quietLimits(5.0, std::nullopt, std::nullopt, 1));
    watch.addSample(machine.sample);
    feed(watch, machine, 2, 2.0);
    watch.addSample(machine.sample);       // the same time again
    watch.addSample(machine.run(5, 90.0)); // too soon for a clock tick
    EXPECT_EQ(watch.quietMs(), 2 * kStepMs);
    EXPECT_DOUBLE_EQ(*watch.cpuPercent(), 2.0);
    feed(watch, machine, 1, 2.0);
    EXPECT_EQ(watch.quietMs(), 3 * kStepMs + 5);
}

// Some kernels let iowait go back a little: more busy ticks than ticks in all.
TEST(QuietWatch, CpuShareNeverGoesPastAll) {
    Machine machine;
    QuietWatch watch(quietLimits(5.0, std::nullopt, std::nullopt, 1));
    watch.addSample(machine.sample);
    machine.sample.timeMs += kStepMs;
    machine.sample.cpu->busy += 520;
    machine.sample.cpu->total += 500;
    watch.addSample(machine.sample);
    EXPECT_DOUBLE_EQ(*watch.cpuPercent(), 100.0);
}

TEST(QuietWatch, StatusShowsTheLimitsSetAndTheWholeMinutesHeld) {
    Machine machine;
    QuietWatch watch(quietLimits(5.0, 50 * kKB, 2 * kMB, 5));
    EXPECT_EQ(watch.status(), "quiet 0 of 5 min: measuring");
    watch.addSample(machine.sample);
    EXPECT_EQ(watch.status(), "quiet 0 of 5 min: measuring");
    // 1.2 MB/s, 4 KB/s and 2 % for 3 min 55 s.
    feed(watch, machine, 47, 2.0, 4 * kKB, 1'258'291);
    EXPECT_EQ(watch.status(), "quiet 3 of 5 min: CPU 2 %, network 4 KB/s, disk 1.2 MB/s");
    feed(watch, machine, 24, 2.0, 4 * kKB, 1'258'291);
    EXPECT_TRUE(watch.isMet());
    EXPECT_EQ(watch.status(), "quiet 5 of 5 min: CPU 2 %, network 4 KB/s, disk 1.2 MB/s");
}

struct RateCase {
    const char* name;
    double bytesPerSecond;
    const char* text;
};

class RateStatus : public ::testing::TestWithParam<RateCase> {};

TEST_P(RateStatus, StepsUpItsUnitAt1024) {
    EXPECT_EQ(rateStatusText(GetParam().bytesPerSecond), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, RateStatus,
    ::testing::Values(RateCase{"Nothing", 0, "0 B/s"}, RateCase{"Bytes", 512.4, "512 B/s"},
                      RateCase{"JustBelowAKilobyte", 1023.4, "1023 B/s"},
                      RateCase{"RoundsToAKilobyte", 1023.6, "1 KB/s"},
                      RateCase{"WholeKilobytes", 4096, "4 KB/s"},
                      RateCase{"KilobytesWithTenths", 4403, "4.3 KB/s"},
                      RateCase{"TenthsBelowTen", 10188, "9.9 KB/s"},
                      RateCase{"WholeFromTen", 10200, "10 KB/s"},
                      RateCase{"HundredsOfKilobytes", 870400, "850 KB/s"},
                      RateCase{"JustBelowAMegabyte", 1023.4 * 1024, "1023 KB/s"},
                      RateCase{"RoundsToAMegabyte", 1023.6 * 1024, "1 MB/s"},
                      RateCase{"MegabytesWithTenths", 1.25 * 1024 * 1024, "1.3 MB/s"},
                      RateCase{"ManyMegabytes", 2300.0 * 1024 * 1024, "2300 MB/s"},
                      RateCase{"NegativeIsNothing", -3, "0 B/s"}),
    [](const ::testing::TestParamInfo<RateCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace kelvane::testing
