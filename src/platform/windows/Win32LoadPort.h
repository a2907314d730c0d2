#pragma once

#include "LoadPort.h"

#include <cstdint>
#include <optional>

namespace kelvane {

// The machine's load from Win32, read anew each time (nothing is kept between reads):
// - CPU: GetSystemTimes, in its 100 ns units;
// - network: GetIfTable2's InOctets and OutOctets, over every interface but loopback and the
//   filter interfaces that lie over an adapter (their bytes are the adapter's again);
// - disks: IOCTL_DISK_PERFORMANCE's BytesRead and BytesWritten of \\.\PhysicalDrive0 to 15
//   (whole disks, not volumes). Wine opens PhysicalDrive0 but has no such counters (the call
//   fails with ERROR_NOT_SUPPORTED), so there the disks' bytes stay nullopt.
class Win32LoadPort final : public LoadPort {
public:
    LoadCounters readCounters() override;
};

// GetSystemTimes' three times, summed over the CPUs: the kernel's time includes the idle
// time. nullopt when it does not (no such source counts time that way).
std::optional<CpuTimes> cpuTimesOf(std::uint64_t idle, std::uint64_t kernel, std::uint64_t user);

} // namespace kelvane
