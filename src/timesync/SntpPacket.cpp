#include "SntpPacket.h"

#include <algorithm>

namespace kelvane {

SntpPacket SntpPacket::request(const NtpStamp& transmit) {
    SntpPacket packet;
    packet.m_bytes[0] = kRequestFirstByte;
    transmit.write(&packet.m_bytes[40]);
    return packet;
}

SntpPacket SntpPacket::fromBytes(const std::uint8_t* data, std::size_t size) {
    SntpPacket packet;
    if (data != nullptr)
        std::copy_n(data, std::min(size, kSize), packet.m_bytes.begin());
    return packet;
}

std::string SntpPacket::referenceId() const {
    return std::string(reinterpret_cast<const char*>(&m_bytes[12]), 4);
}

} // namespace kelvane
