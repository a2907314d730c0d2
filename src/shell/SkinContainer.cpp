#include "SkinContainer.h"

#include <algorithm>
#include <stdexcept>
#include <zlib.h>

namespace kelvane::SkinContainer {

namespace {

std::uint32_t readLittleEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    return value;
}

void appendLittleEndian32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

// One whole zlib stream that fills `stream` exactly, inflated into `out` up to the limit.
bool inflateExactly(std::string_view stream, std::string& out) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    constexpr std::size_t kChunk = 64 * 1024;
    int result = Z_OK;
    while (result == Z_OK) {
        if (out.size() >= kMaxInflatedSize) {
            result = Z_BUF_ERROR;
            break;
        }
        const std::size_t start = out.size();
        const std::size_t room = std::min(kChunk, kMaxInflatedSize - start);
        out.resize(start + room);
        z.next_out = reinterpret_cast<Bytef*>(&out[start]);
        z.avail_out = static_cast<uInt>(room);
        result = inflate(&z, Z_NO_FLUSH);
        out.resize(start + (room - z.avail_out));
        // No progress with input left means the stream wants more than it has: it is cut.
        if (result == Z_BUF_ERROR || (result == Z_OK && z.avail_in == 0 && z.avail_out != 0))
            result = Z_DATA_ERROR;
    }
    const bool whole = result == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return whole;
}

} // namespace

SkinFileStatus unpack(std::string_view file, std::string& package) {
    package.clear();
    if (file.size() < kHeaderSize || readLittleEndian32(file, 0) != kVersion)
        return SkinFileStatus::NotASkin;
    const std::uint32_t length = readLittleEndian32(file, 4);
    if (length > kMaxCompressedSize)
        return SkinFileStatus::NotASkin;
    if (file.size() - kHeaderSize < length)
        return SkinFileStatus::ShorterThanLength;
    std::string inflated;
    if (!inflateExactly(file.substr(kHeaderSize, length), inflated))
        return SkinFileStatus::NotASkin;
    package = std::move(inflated);
    return SkinFileStatus::Ok;
}

std::string pack(std::string_view package) {
    if (package.size() > kMaxInflatedSize)
        throw std::length_error("a skin package is limited to 32 MiB");
    uLongf size = compressBound(static_cast<uLong>(package.size()));
    std::string stream(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(stream.data()), &size,
                  reinterpret_cast<const Bytef*>(package.data()),
                  static_cast<uLong>(package.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib could not compress the skin package");
    stream.resize(size);
    std::string file;
    file.reserve(kHeaderSize + stream.size());
    appendLittleEndian32(file, kVersion);
    appendLittleEndian32(file, static_cast<std::uint32_t>(stream.size()));
    file += stream;
    return file;
}

} // namespace kelvane::SkinContainer
