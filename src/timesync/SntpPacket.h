#pragma once

#include "NtpStamp.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kelvane {

// The 48-byte NTP message without extensions, for request and reply alike. Multi-byte
// fields are big-endian.
//
//   0  leap indicator (bits 7-6), version (bits 5-3), mode (bits 2-0)
//   1  stratum           2  poll            3  precision
//   4  root delay        8  root dispersion 12 reference identifier
//   16 reference stamp   24 originate stamp 32 receive stamp (T2)  40 transmit stamp (T3)
class SntpPacket final {
public:
    static constexpr std::size_t kSize = 48;
    // Leap indicator 0, version 4, mode 3 (client).
    static constexpr std::uint8_t kRequestFirstByte = 0x23;
    static constexpr int kModeClient = 3;
    static constexpr int kModeServer = 4;

    // All zero.
    SntpPacket() = default;
    // The request: kRequestFirstByte, `transmit` in the transmit stamp (a random value that
    // the server echoes as the originate stamp of its reply), all else zero.
    static SntpPacket request(const NtpStamp& transmit);
    // The first min(size, 48) bytes of `data`; the rest stays zero.
    static SntpPacket fromBytes(const std::uint8_t* data, std::size_t size);

    const std::array<std::uint8_t, kSize>& bytes() const { return m_bytes; }

    int leapIndicator() const { return m_bytes[0] >> 6; }
    int version() const { return (m_bytes[0] >> 3) & 0x07; }
    int mode() const { return m_bytes[0] & 0x07; }
    int stratum() const { return m_bytes[1]; }
    // The four bytes of the reference identifier as they stand (a kiss code at stratum 0).
    std::string referenceId() const;
    NtpStamp originateStamp() const { return NtpStamp::read(&m_bytes[24]); }
    NtpStamp receiveStamp() const { return NtpStamp::read(&m_bytes[32]); }
    NtpStamp transmitStamp() const { return NtpStamp::read(&m_bytes[40]); }

private:
    std::array<std::uint8_t, kSize> m_bytes{};
};

} // namespace kelvane
