#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelvane {

// Why a reply was refused.
enum class ReplyFault {
    None,
    TooShort,       // F1
    BadVersion,     // F2
    NotServerMode,  // F3
    KissOfDeath,    // 6a
    Unsynchronised, // 6b
    BadStratum,     // 6c
    NoTransmitTime, // 3
};

// The verdict on one reply. `value` is the length, version, mode or stratum a fault names;
// `kissCode` the four letters of a Kiss-o'-Death.
struct ReplyCheck {
    ReplyFault fault = ReplyFault::None;
    int value = 0;
    std::string kissCode;

    bool ok() const { return fault == ReplyFault::None; }
};

// Whether a datagram from the server may be used as a reply to our request. The checks are
// those RFC 4330 section 5 asks of a client, grouped and numbered after the packet tests of
// RFC 5905 (as chrony numbers them); the reply is refused at the first that fails:
//
//   Format (the header is there and is a server's):
//     F1  at least 48 bytes
//     F2  version 3 or 4 (servers echo the request's version, 4)
//     F3  mode 4 (server)
//   Test 6, synchronised server:
//     6a  stratum 0 with a printable four-letter reference identifier is a Kiss-o'-Death;
//         the identifier is its kiss code (RATE, DENY, INIT, ...)
//     6b  leap indicator 3 (alarm: the server's clock is not synchronised)
//     6c  stratum 1 to 15 (0 without a kiss code, or 16 and above, are refused)
//   Test 3, valid timestamps:
//     3   transmit stamp (T3) not zero
//
// 6a comes before 6b because a Kiss-o'-Death usually carries leap indicator 3 too, and its
// code tells more. Test 2 (the originate stamp must echo our transmit stamp) is not made:
// the request carries no transmit stamp, so a reply echoes zero. Which sender a reply must
// come from is the caller's check, made before this one.
ReplyCheck checkReply(const std::uint8_t* data, std::size_t size);

// The status line for a refused reply, e.g. "reply refused: kiss-o'-death RATE."; empty
// for an accepted one.
std::string refusalText(const ReplyCheck& check);

} // namespace kelvane
