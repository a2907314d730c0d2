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

void RequestOrigins::sent(const NtpStamp& origin) {
    superseded = awaited;
    awaited = origin;
}

void RequestOrigins::answer() {
    answered = awaited;
    awaited.reset();
}

bool ReplyCheck::answersRequest() const {
    switch (fault) {
    case ReplyFault::TooShort:
    case ReplyFault::BadVersion:
    case ReplyFault::NotServerMode:
    case ReplyFault::Duplicate:
    case ReplyFault::LateReply:
    case ReplyFault::NotOurRequest:
        return false;
    default:
        return true;
    }
}

ReplyCheck checkReply(const std::uint8_t* data, std::size_t size, const RequestOrigins& origins) {
    if (data == nullptr || size < SntpPacket::kSize)
        return fault(ReplyFault::TooShort, data == nullptr ? 0 : static_cast<int>(size));
    const SntpPacket reply = SntpPacket::fromBytes(data, size);
    if (reply.version() != 3 && reply.version() != 4)
        return fault(ReplyFault::BadVersion, reply.version());
    if (reply.mode() != SntpPacket::kModeServer)
        return fault(ReplyFault::NotServerMode, reply.mode());
    const NtpStamp origin = reply.originateStamp();
    if (origins.answered == origin)
        return fault(ReplyFault::Duplicate);
    if (origins.superseded == origin)
        return fault(ReplyFault::LateReply);
    if (origins.awaited != origin)
        return fault(ReplyFault::NotOurRequest);
    if (reply.stratum() == 0 && isKissCode(reply.referenceId()))
        return {ReplyFault::KissOfDeath, 0, reply.referenceId()};
    if (reply.leapIndicator() == kLeapAlarm)
        return fault(ReplyFault::Unsynchronised, kLeapAlarm);
    if (reply.stratum() < 1 || reply.stratum() > kMaxStratum)
        return fault(ReplyFault::BadStratum, reply.stratum());
    if (reply.transmitStamp().isZero())
        return fault(ReplyFault::NoTransmitTime);
    if (reply.receiveStamp().isZero())
        return fault(ReplyFault::NoReceiveTime);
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
    case ReplyFault::Duplicate:
        return "reply refused: duplicate.";
    case ReplyFault::LateReply:
        return "reply refused: late reply to an earlier request.";
    case ReplyFault::NotOurRequest:
        return "reply refused: not an answer to our request.";
    case ReplyFault::KissOfDeath:
        return "reply refused: kiss-o'-death " + check.kissCode + ".";
    case ReplyFault::Unsynchronised:
        return "reply refused: server not synchronized.";
    case ReplyFault::BadStratum:
        return "reply refused: stratum " + value + ".";
    case ReplyFault::NoTransmitTime:
        return "reply refused: no transmit time.";
    case ReplyFault::NoReceiveTime:
        return "reply refused: no receive time.";
    }
    return {};
}

} // namespace kelvane
