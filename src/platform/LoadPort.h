#pragma once

#include <cstdint>
#include <optional>

namespace kelvane {

// All CPUs together, in clock ticks since boot.
struct CpuTimes {
    std::uint64_t busy = 0;  // user, nice, system, irq, softirq and steal
    std::uint64_t total = 0; // busy plus idle and iowait (waiting for a disk is idle)

    bool operator==(const CpuTimes& other) const {
        return busy == other.busy && total == other.total;
    }
};

// The machine's load counters at one moment. Each only grows while the machine runs, but may
// start over (a counter that wraps, an interface or a disk that goes away); nullopt where the
// system did not tell.
struct LoadCounters {
    std::optional<CpuTimes> cpu;
    std::optional<std::uint64_t> networkBytes; // received and sent, every interface but loopback
    std::optional<std::uint64_t> diskBytes;    // read and written, whole disks
};

// The machine's load, read only while something waits for a quiet computer.
class LoadPort {
public:
    virtual ~LoadPort() = default;
    // Reads the counters now; cheap (a few small reads), never blocks for long.
    virtual LoadCounters readCounters() = 0;
};

} // namespace kelvane
