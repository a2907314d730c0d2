#pragma once

#include "LoadPort.h"
#include "Trigger.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelvane {

// One reading of the load counters. Only the counters of the limits set are needed; the others
// may be missing.
struct LoadSample {
    std::int64_t timeMs = 0; // a monotonic clock
    std::optional<CpuTimes> cpu;
    std::optional<std::uint64_t> networkBytes;
    std::optional<std::uint64_t> diskBytes;
};

// Decides the WhenQuiet trigger from samples of the load counters, fed while the trigger
// waits (a few seconds apart, by whoever reads them). Between each sample and the one before,
// it measures the CPU's busy share and the network and disk rates; the interval is quiet when
// every limit set holds (measured value at or under it). The quiet time runs from the start
// of the first quiet interval of an unbroken run; a loud interval sets it back to 0.
//
// The measurement starts over (no rates, quiet time 0, the sample the new base) on a sample
// that lacks a counter a limit needs, on a counter that went backwards (it wrapped, an
// interface went away), on a rate above kMaxQuietRate (a device came with its old counters),
// and on a clock that went backwards. A sample at the time of the one before is passed over, as
// is one in which the CPU counters did not move.
class QuietWatch final {
public:
    explicit QuietWatch(const QuietLimits& limits);

    void addSample(const LoadSample& sample);

    // The quiet time has reached the limits' minutes. A later loud interval ends it again.
    bool isMet() const { return m_quietMs >= std::int64_t{m_limits.minutes} * 60'000; }
    // How long the limits have held without a break, in ms.
    std::int64_t quietMs() const { return m_quietMs; }

    // Between the last two samples; nullopt before that (or when no limit needs them).
    std::optional<double> cpuPercent() const { return m_cpuPercent; }
    std::optional<double> networkBytesPerSecond() const { return m_networkRate; }
    std::optional<double> diskBytesPerSecond() const { return m_diskRate; }

    // The line for the window and --status: "quiet 3 of 5 min: CPU 2 %, network 4 KB/s,
    // disk 1.2 MB/s", the measured values of the limits set (rateStatusText); "quiet 0 of 5
    // min: measuring" before the first interval. Whole minutes, rounded down, at most the
    // limits' minutes.
    std::string status() const;

private:
    void startOver(const LoadSample& sample);
    bool hasCountersNeeded(const LoadSample& sample) const;

    QuietLimits m_limits;
    std::optional<LoadSample> m_base;         // the sample before
    std::optional<std::int64_t> m_quietSince; // the start of the quiet run, if one runs
    std::int64_t m_quietMs = 0;
    std::optional<double> m_cpuPercent;
    std::optional<double> m_networkRate;
    std::optional<double> m_diskRate;
};

// A measured rate for a status line: whole bytes below 1 KB/s ("512 B/s"), then KB/s and MB/s
// with one decimal below 10 and whole from 10 up, a ".0" left out ("4 KB/s", "4.3 KB/s",
// "850 KB/s", "1.2 MB/s", "2300 MB/s"); 1 KB is 1024 bytes. The unit steps up where the
// rounded number would reach 1024.
std::string rateStatusText(double bytesPerSecond);

} // namespace kelvane
