#pragma once

#include "LoadPort.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

// The machine's load from Linux's /proc: the CPUs' ticks (/proc/stat), the network's bytes
// (/proc/net/dev) and the disks' (/proc/diskstats). Three small reads; nothing is kept.
class ProcLoad final : public LoadPort {
public:
    // `procRoot`: where /proc is (a folder of such files in tests).
    explicit ProcLoad(std::string procRoot = "/proc");
    LoadCounters readCounters() override;

private:
    std::string m_root;
};

// The parsers of those files' text. Each counter only grows while the machine runs, but may
// start over (a counter that wraps, an interface or a disk that goes away). nullopt: the text
// is not the file's.

// /proc/stat: its first line, "cpu  user nice system idle iowait irq softirq steal guest
// guest_nice" (at least the first four; guest time is already in user and nice).
std::optional<CpuTimes> parseProcStat(std::string_view text);

// /proc/net/dev: the bytes received and sent, summed over every interface but loopback (lo).
std::optional<std::uint64_t> parseNetDev(std::string_view text);

// /proc/diskstats: the bytes read and written (sectors of 512 bytes, whatever the disk's own
// sector size), summed over the whole disks. Left out, as their traffic is no disk's or is
// counted on the disks beneath already: partitions (a disk's name followed by digits, or by
// "p" and digits when it ends in a digit: sda1, nvme0n1p2, mmcblk0p1), loop, ram and zram
// devices, and the stacked devices of device-mapper (dm-), software RAID (md), DRBD, bcache and
// ZFS volumes (zd). A partition whose disk is not listed counts as a disk.
std::optional<std::uint64_t> parseDiskStats(std::string_view text);

} // namespace kelvane
