#include "ProcLoad.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

namespace kelvane {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The lines of `text`, without their line ends.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The blank-separated fields of `line`.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        const std::size_t start = pos;
        while (pos < line.size() && !isBlank(line[pos]))
            ++pos;
        if (pos > start)
            fields.push_back(line.substr(start, pos - start));
    }
    return fields;
}

// A counter: decimal digits only, in 64 bits.
std::optional<std::uint64_t> counter(std::string_view text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), isDigit))
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// A device of a family that is no disk of its own: the family's name and then a digit.
bool isLeftOutDevice(std::string_view name) {
    constexpr std::string_view families[] = {"loop", "ram",  "zram",   "dm-",
                                             "md",   "drbd", "bcache", "zd"};
    return std::any_of(std::begin(families), std::end(families), [name](std::string_view family) {
        return startsWith(name, family) && name.size() > family.size() &&
               isDigit(name[family.size()]);
    });
}

// The disks `name` would be a partition of, as the kernel names partitions: the disk's name,
// then "p" when it ends in a digit, then digits. nvme0n1p2 is one of nvme0n1, sda1 of sda;
// nvme0n12 is none (of nvme0n, which no disk is called).
std::vector<std::string_view> possibleDisksOf(std::string_view name) {
    std::size_t digits = name.size();
    while (digits > 0 && isDigit(name[digits - 1]))
        --digits;
    if (digits == 0 || digits == name.size())
        return {};
    const std::string_view base = name.substr(0, digits);
    std::vector<std::string_view> disks{base};
    if (base.size() >= 2 && base.back() == 'p' && isDigit(base[base.size() - 2]))
        disks.push_back(base.substr(0, base.size() - 1));
    return disks;
}

} // namespace

std::optional<CpuTimes> parseProcStat(std::string_view text) {
    const std::vector<std::string_view> lines = linesOf(text);
    if (lines.empty())
        return std::nullopt;
    const std::vector<std::string_view> fields = fieldsOf(lines.front());
    if (fields.size() < 5 || fields[0] != "cpu")
        return std::nullopt;
    std::uint64_t values[8] = {};
    const std::size_t count = std::min<std::size_t>(fields.size() - 1, std::size(values));
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<std::uint64_t> value = counter(fields[i + 1]);
        if (!value)
            return std::nullopt;
        values[i] = *value;
    }
    // user nice system idle iowait irq softirq steal
    CpuTimes times;
    times.busy = values[0] + values[1] + values[2] + values[5] + values[6] + values[7];
    times.total = times.busy + values[3] + values[4];
    return times;
}

std::optional<std::uint64_t> parseNetDev(std::string_view text) {
    std::uint64_t sum = 0;
    bool sawInterface = false;
    for (const std::string_view line : linesOf(text)) {
        // "  eth0: 345380397 8905 ..."; a header line has "|" in place of the colon.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || line.find('|') != std::string_view::npos)
            continue;
        const std::vector<std::string_view> name = fieldsOf(line.substr(0, colon));
        const std::vector<std::string_view> fields = fieldsOf(line.substr(colon + 1));
        // Received: bytes packets errs drop fifo frame compressed multicast; then sent.
        if (name.size() != 1 || fields.size() < 9)
            return std::nullopt;
        const std::optional<std::uint64_t> received = counter(fields[0]);
        const std::optional<std::uint64_t> sent = counter(fields[8]);
        if (!received || !sent)
            return std::nullopt;
        sawInterface = true;
        if (name.front() != "lo")
            sum += *received + *sent;
    }
    if (!sawInterface)
        return std::nullopt;
    return sum;
}

std::optional<std::uint64_t> parseDiskStats(std::string_view text) {
    struct Device {
        std::string_view name;
        std::uint64_t sectors;
    };
    std::vector<Device> devices;
    for (const std::string_view line : linesOf(text)) {
        const std::vector<std::string_view> fields = fieldsOf(line);
        if (fields.empty())
            continue;
        // major minor name reads merged sectors-read ms writes merged sectors-written ...
        if (fields.size() < 10)
            return std::nullopt;
        const std::optional<std::uint64_t> read = counter(fields[5]);
        const std::optional<std::uint64_t> written = counter(fields[9]);
        if (!counter(fields[0]) || !counter(fields[1]) || !read || !written)
            return std::nullopt;
        devices.push_back({fields[2], *read + *written});
    }
    if (devices.empty())
        return std::nullopt;
    std::vector<std::string_view> names;
    for (const Device& device : devices)
        names.push_back(device.name);
    std::sort(names.begin(), names.end());
    std::uint64_t sectors = 0;
    for (const Device& device : devices) {
        if (isLeftOutDevice(device.name))
            continue;
        const std::vector<std::string_view> disks = possibleDisksOf(device.name);
        if (std::none_of(disks.begin(), disks.end(), [&names](std::string_view disk) {
                return std::binary_search(names.begin(), names.end(), disk);
            }))
            sectors += device.sectors;
    }
    return sectors * 512;
}

namespace {

// The whole text of a /proc file; empty where it cannot be read.
std::string procText(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

ProcLoad::ProcLoad(std::string procRoot)
    : m_root(std::move(procRoot)) {}

LoadCounters ProcLoad::readCounters() {
    LoadCounters counters;
    counters.cpu = parseProcStat(procText(m_root + "/stat"));
    counters.networkBytes = parseNetDev(procText(m_root + "/net/dev"));
    counters.diskBytes = parseDiskStats(procText(m_root + "/diskstats"));
    return counters;
}

} // namespace kelvane
