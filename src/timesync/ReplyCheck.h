#pragma once

#include "NtpStamp.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kelvane {

// Why a reply was refused.
enum class ReplyFault {
    None,
    TooShort,       // F1
    BadVersion,     // F2
    NotServerMode,  // F3
    Duplicate,      // 1
    LateReply,      // 2a
    NotOurRequest,  // 2b
    KissOfDeath,    // 6a
    Unsynchronised, // 6b
    BadStratum,     // 6c
    NoTransmitTime, // 3a
    NoReceiveTime,  // 3b
};

// What the client remembers of the random values its requests carried in their transmit
// stamps (the real send time stays with the client and is never sent).
struct RequestOrigins {
    // The newest request's, until an answer to it has arrived.
    std::optional<NtpStamp> awaited;
    // The request before the newest, if it was never answered.
    std::optional<NtpStamp> superseded;
    // The last request that was answered.
    std::optional<NtpStamp> answered;

    // A new request with `origin` goes out.
    void sent(const NtpStamp& origin);
    // The awaited request has its answer: a second one is a duplicate.
    void answer();
    void clear() { *this = {}; }
};

// The verdict on one reply. `value` is the length, version, mode or stratum a fault names;
// `kissCode` the four letters of a Kiss-o'-Death.
struct ReplyCheck {
    ReplyFault fault = ReplyFault::None;
    int value = 0;
    std::string kissCode;

    bool ok() const { return fault == ReplyFault::None; }
    // The datagram is the server's answer to the awaited request, whether or not it can be
    // used (it passed tests 1 and 2).
    bool answersRequest() const;
};

// Whether a datagram from the server may be used as a reply to our request. The checks are
// those RFC 4330 section 5 asks of a client, grouped and numbered after the packet tests of
// RFC 5905 (as chrony numbers them); the reply is refused at the first that fails:
//
//   Format (the header is there and is a server's):
//     F1  at least 48 bytes
//     F2  version 3 or 4 (servers echo the request's version, 4)
//     F3  mode 4 (server)
//   Test 1, duplicate:
//     1   the originate stamp is not that of a request already answered
//   Test 2, bogus (the reply answers the request in flight):
//     2a  the originate stamp is not that of the request before the newest (a late reply)
//     2b  the originate stamp equals the random transmit stamp of the newest request
//   Test 6, synchronised server:
//     6a  stratum 0 with a printable four-letter reference identifier is a Kiss-o'-Death;
//         the identifier is its kiss code (RATE, DENY, INIT, ...)
//     6b  leap indicator 3 (alarm: the server's clock is not synchronised)
//     6c  stratum 1 to 15 (0 without a kiss code, or 16 and above, are refused)
//   Test 3, valid timestamps:
//     3a  transmit stamp (T3) not zero
//     3b  receive stamp (T2) not zero
//
// Tests 1 and 2 come before test 6, so that only the server that got the request can make
// the client stop or slow down; 6a comes before 6b because a Kiss-o'-Death usually carries
// leap indicator 3 too, and its code tells more. Which sender a reply must come from is the
// caller's check, made before these.
ReplyCheck checkReply(const std::uint8_t* data, std::size_t size, const RequestOrigins& origins);

// The status line for a refused reply, e.g. "reply refused: kiss-o'-death RATE."; empty
// for an accepted one.
std::string refusalText(const ReplyCheck& check);

} // namespace kelvane
