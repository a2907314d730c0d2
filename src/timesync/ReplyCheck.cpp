#include "ReplyCheck.h"

#include "SntpPacket.h"

#include <algorithm>

namespace kelvane {

namespace {

constexpr int kLeapAlarm = 3;
constexpr int kMaxStratum = 15;

bool isKissCode(const std::string& id) {
    return std::all_of(id.begin(), id.end(), [](char c) { return c > ' ' && c <= '~'; });
}

ReplyCheck fault(ReplyFault which, int value = 0) {
    return {which, value, {}};
}

} // namespace

ReplyCheck checkReply(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size < SntpPacket::kSize)
        return fault(ReplyFault::TooShort, data == nullptr ? 0 : static_cast<int>(size));
    const SntpPacket reply = SntpPacket::fromBytes(data, size);
    if (reply.version() != 3 && reply.version() != 4)
        return fault(ReplyFault::BadVersion, reply.version());
    if (reply.mode() != SntpPacket::kModeServer)
        return fault(ReplyFault::NotServerMode, reply.mode());
    if (reply.stratum() == 0 && isKissCode(reply.referenceId()))
        return {ReplyFault::KissOfDeath, 0, reply.referenceId()};
    if (reply.leapIndicator() == kLeapAlarm)
        return fault(ReplyFault::Unsynchronised, kLeapAlarm);
    if (reply.stratum() < 1 || reply.stratum() > kMaxStratum)
        return fault(ReplyFault::BadStratum, reply.stratum());
    if (reply.transmitStamp().isZero())
        return fault(ReplyFault::NoTransmitTime);
    return {};
}

std::string refusalText(const ReplyCheck& check) {
    const std::string value = std::to_string(check.value);
    switch (check.fault) {
    case ReplyFault::None:
        return {};
    case ReplyFault::TooShort:
        return "reply refused: " + value + " bytes.";
    case ReplyFault::BadVersion:
        return "reply refused: version " + value + ".";
    case ReplyFault::NotServerMode:
        return "reply refused: mode " + value + ".";
    case ReplyFault::KissOfDeath:
        return "reply refused: kiss-o'-death " + check.kissCode + ".";
    case ReplyFault::Unsynchronised:
        return "reply refused: server not synchronized.";
    case ReplyFault::BadStratum:
        return "reply refused: stratum " + value + ".";
    case ReplyFault::NoTransmitTime:
        return "reply refused: no transmit time.";
    }
    return {};
}

} // namespace kelvane
