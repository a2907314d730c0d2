#pragma once

namespace kelvane::winsock {

// The Winsock error numbers the status line shows ("error 11001"), as users of the Windows
// program know them.
inline constexpr int kAccessDenied = 10013;        // WSAEACCES
inline constexpr int kInvalidArgument = 10022;     // WSAEINVAL
inline constexpr int kDestAddressRequired = 10039; // WSAEDESTADDRREQ
inline constexpr int kMessageTooLong = 10040;      // WSAEMSGSIZE
inline constexpr int kProtoNotSupported = 10043;   // WSAEPROTONOSUPPORT
inline constexpr int kOpNotSupported = 10045;      // WSAEOPNOTSUPP
inline constexpr int kAddressInUse = 10048;        // WSAEADDRINUSE
inline constexpr int kAddressNotAvailable = 10049; // WSAEADDRNOTAVAIL
inline constexpr int kNetworkUnreachable = 10051;  // WSAENETUNREACH
inline constexpr int kConnectionReset = 10054;     // WSAECONNRESET
inline constexpr int kNoBuffers = 10055;           // WSAENOBUFS
inline constexpr int kIsConnected = 10056;         // WSAEISCONN
inline constexpr int kNotConnected = 10057;        // WSAENOTCONN
inline constexpr int kTimedOut = 10060;            // WSAETIMEDOUT
inline constexpr int kNotInitialised = 10093;      // WSANOTINITIALISED: no socket library
inline constexpr int kHostNotFound = 11001;        // WSAHOST_NOT_FOUND
inline constexpr int kTryAgain = 11002;            // WSATRY_AGAIN
inline constexpr int kNoData = 11004;              // WSANO_DATA

} // namespace kelvane::winsock
