#include "Win32LoadPort.h"

#include <cstddef>
#include <string>
#include <winsock2.h>
#include <ws2ipdef.h>
// After the sockets' headers (<winsock2.h> brings in <windows.h>): without <ws2ipdef.h>
// first, <iphlpapi.h> leaves out GetIfTable2 and its table.
#include <iphlpapi.h>
#include <winioctl.h>

namespace kelvane {

namespace {

// Disk numbers may have gaps (a disk taken out leaves its number free), so each read tries
// them all.
constexpr int kDiskNumbers = 16;

std::uint64_t valueOf(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

std::optional<CpuTimes> readCpu() {
    FILETIME idle{};
    FILETIME kernel{};
    FILETIME user{};
    if (!GetSystemTimes(&idle, &kernel, &user))
        return std::nullopt;
    return cpuTimesOf(valueOf(idle), valueOf(kernel), valueOf(user));
}

std::optional<std::uint64_t> readNetwork() {
    MIB_IF_TABLE2* table = nullptr;
    if (GetIfTable2(&table) != NO_ERROR)
        return std::nullopt;
    std::uint64_t bytes = 0;
    for (ULONG i = 0; i < table->NumEntries; ++i) {
        const MIB_IF_ROW2& row = table->Table[i];
        if (row.Type == IF_TYPE_SOFTWARE_LOOPBACK ||
            row.InterfaceAndOperStatusFlags.FilterInterface)
            continue;
        bytes += row.InOctets + row.OutOctets;
    }
    FreeMibTable(table);
    return bytes;
}

std::optional<std::uint64_t> readDisks() {
    std::optional<std::uint64_t> bytes;
    for (int number = 0; number < kDiskNumbers; ++number) {
        const std::wstring path = L"\\\\.\\PhysicalDrive" + std::to_wstring(number);
        // No access asked for: the counters need none, and so no administrator.
        const HANDLE disk = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
        if (disk == INVALID_HANDLE_VALUE)
            continue;
        DISK_PERFORMANCE performance{};
        DWORD returned = 0;
        if (DeviceIoControl(disk, IOCTL_DISK_PERFORMANCE, nullptr, 0, &performance,
                            sizeof performance, &returned, nullptr) &&
            returned >= offsetof(DISK_PERFORMANCE, ReadTime)) {
            bytes = bytes.value_or(0) + static_cast<std::uint64_t>(performance.BytesRead.QuadPart) +
                    static_cast<std::uint64_t>(performance.BytesWritten.QuadPart);
        }
        CloseHandle(disk);
    }
    return bytes;
}

} // namespace

std::optional<CpuTimes> cpuTimesOf(std::uint64_t idle, std::uint64_t kernel, std::uint64_t user) {
    if (kernel < idle)
        return std::nullopt;
    CpuTimes times;
    times.busy = kernel - idle + user;
    times.total = kernel + user;
    return times;
}

LoadCounters Win32LoadPort::readCounters() {
    LoadCounters counters;
    counters.cpu = readCpu();
    counters.networkBytes = readNetwork();
    counters.diskBytes = readDisks();
    return counters;
}

} // namespace kelvane
