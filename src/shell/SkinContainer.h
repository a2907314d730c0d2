#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvane {

// What became of reading a skin file.
enum class SkinFileStatus {
    Ok,
    CannotOpen,        // the file could not be opened or read (the reader says why)
    ShorterThanLength, // the file ends before the length its header states
    NotASkin,          // no skin header, or what follows the header is no skin
};

// A compressed skin file (".bskn"): a little-endian 32-bit version, equal to kVersion; a
// little-endian 32-bit length; then that many bytes of one zlib stream (RFC 1950), which
// inflates to the skin's package (SkinPackage). Bytes after the stated length are not read.
namespace SkinContainer {

inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 8;
// Limits against hostile files: a stated length above kMaxCompressedSize, or a stream that
// inflates to more than kMaxInflatedSize, is no skin. Real skins are a few tens of kilobytes.
inline constexpr std::size_t kMaxCompressedSize = std::size_t{8} * 1024 * 1024;
inline constexpr std::size_t kMaxInflatedSize = std::size_t{32} * 1024 * 1024;
// How much of a file unpack() may need: a reader hands over the whole file, or, for a longer
// one, just its first kReadLimit bytes.
inline constexpr std::size_t kReadLimit = kHeaderSize + kMaxCompressedSize;

// Unpacks a file's bytes (see kReadLimit) into the package they carry: Ok, ShorterThanLength
// or NotASkin (a file shorter than the header, another version, a stated length beyond the
// limit, a stream that is broken, ends early, leaves bytes over within the stated length,
// or inflates past the limit). `package` is cleared first and only filled on Ok.
SkinFileStatus unpack(std::string_view file, std::string& package);

// The file for `package`: the header and the package deflated at the best compression.
// Throws std::length_error for a package above kMaxInflatedSize.
std::string pack(std::string_view package);

} // namespace SkinContainer

} // namespace kelvane
