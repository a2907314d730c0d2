#include "QuietWatch.h"

#include <algorithm>
#include <cmath>

namespace kelvane {

namespace {

constexpr std::int64_t kMinuteMs = 60'000;

// A byte counter's rate between two readings; nullopt when it went backwards or moved faster
// than any limit could be set, which only a counter that started over gives.
std::optional<double> rateOf(std::uint64_t before, std::uint64_t now, std::int64_t ms) {
    if (now < before)
        return std::nullopt;
    const double rate = static_cast<double>(now - before) * 1000 / static_cast<double>(ms);
    if (rate > static_cast<double>(kMaxQuietRate))
        return std::nullopt;
    return rate;
}

// "4.3" below 10, "850" from 10 up, "4" for 4.0.
std::string numberText(double value) {
    if (value >= 9.95)
        return std::to_string(std::llround(value));
    const long long tenths = std::llround(value * 10);
    return std::to_string(tenths / 10) +
           (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "");
}

} // namespace

QuietWatch::QuietWatch(const QuietLimits& limits)
    : m_limits(limits) {}

bool QuietWatch::hasCountersNeeded(const LoadSample& sample) const {
    return (!m_limits.cpuPercent || sample.cpu) &&
           (!m_limits.networkBytesPerSecond || sample.networkBytes) &&
           (!m_limits.diskBytesPerSecond || sample.diskBytes);
}

void QuietWatch::startOver(const LoadSample& sample) {
    m_base.reset();
    if (hasCountersNeeded(sample))
        m_base = sample;
    m_quietSince.reset();
    m_quietMs = 0;
    m_cpuPercent.reset();
    m_networkRate.reset();
    m_diskRate.reset();
}

void QuietWatch::addSample(const LoadSample& sample) {
    if (!m_base || !hasCountersNeeded(sample) || sample.timeMs < m_base->timeMs) {
        startOver(sample);
        return;
    }
    const std::int64_t ms = sample.timeMs - m_base->timeMs;
    if (ms == 0)
        return;

    std::optional<double> cpu;
    if (m_limits.cpuPercent) {
        const CpuTimes& before = *m_base->cpu;
        const CpuTimes& now = *sample.cpu;
        if (now.busy < before.busy || now.total < before.total) {
            startOver(sample);
            return;
        }
        const std::uint64_t ticks = now.total - before.total;
        if (ticks == 0)
            return;
        // Some kernels let iowait go backwards, so busy time can grow faster than the total.
        cpu = std::min(100.0, 100.0 * static_cast<double>(now.busy - before.busy) /
                                  static_cast<double>(ticks));
    }
    std::optional<double> network;
    if (m_limits.networkBytesPerSecond) {
        network = rateOf(*m_base->networkBytes, *sample.networkBytes, ms);
        if (!network) {
            startOver(sample);
            return;
        }
    }
    std::optional<double> disk;
    if (m_limits.diskBytesPerSecond) {
        disk = rateOf(*m_base->diskBytes, *sample.diskBytes, ms);
        if (!disk) {
            startOver(sample);
            return;
        }
    }

    const bool quiet =
        (!cpu || *cpu <= *m_limits.cpuPercent) &&
        (!network || *network <= static_cast<double>(*m_limits.networkBytesPerSecond)) &&
        (!disk || *disk <= static_cast<double>(*m_limits.diskBytesPerSecond));
    if (quiet) {
        if (!m_quietSince)
            m_quietSince = m_base->timeMs;
        m_quietMs = sample.timeMs - *m_quietSince;
    } else {
        m_quietSince.reset();
        m_quietMs = 0;
    }
    m_base = sample;
    m_cpuPercent = cpu;
    m_networkRate = network;
    m_diskRate = disk;
}

std::string QuietWatch::status() const {
    const std::int64_t limitMs = std::int64_t{m_limits.minutes} * kMinuteMs;
    std::string text = "quiet " + std::to_string(std::min(m_quietMs, limitMs) / kMinuteMs) +
                       " of " + std::to_string(m_limits.minutes) + " min: ";
    std::string values;
    auto add = [&values](const std::string& value) {
        values += (values.empty() ? "" : ", ") + value;
    };
    if (m_cpuPercent)
        add("CPU " + std::to_string(std::llround(*m_cpuPercent)) + " %");
    if (m_networkRate)
        add("network " + rateStatusText(*m_networkRate));
    if (m_diskRate)
        add("disk " + rateStatusText(*m_diskRate));
    return text + (values.empty() ? "measuring" : values);
}

std::string rateStatusText(double bytesPerSecond) {
    const double bytes = bytesPerSecond > 0 ? bytesPerSecond : 0.0; // NaN too
    if (std::llround(bytes) < 1024)
        return std::to_string(std::llround(bytes)) + " B/s";
    const double kilobytes = bytes / 1024;
    if (kilobytes < 9.95 || std::llround(kilobytes) < 1024)
        return numberText(kilobytes) + " KB/s";
    return numberText(kilobytes / 1024) + " MB/s";
}

} // namespace kelvane
