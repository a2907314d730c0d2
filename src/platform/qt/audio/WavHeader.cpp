#include "WavHeader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kelvane {

namespace {

constexpr std::uint16_t kFormatPcm = 0x0001;
constexpr std::uint16_t kFormatFloat = 0x0003;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// KSDATAFORMAT_SUBTYPE_PCM / _IEEE_FLOAT after their first two bytes (the format tag).
constexpr std::array<unsigned char, 14> kSubtypeTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint16_t le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool readExactly(const WavHeader::ReadAt& readAt, std::uint64_t offset, unsigned char* out,
                 std::size_t size) {
    return readAt(offset, out, size) == size;
}

// The encoding of a format chunk, or nothing.
std::optional<WavHeader> parseFormat(const unsigned char* fmt, std::uint32_t size) {
    std::uint16_t tag = le16(fmt);
    WavHeader header;
    header.channels = le16(fmt + 2);
    header.sampleRate = le32(fmt + 4);
    const std::uint16_t blockAlign = le16(fmt + 12);
    const std::uint16_t bits = le16(fmt + 14);
    if (tag == kFormatExtensible) {
        // cbSize, valid bits, channel mask, then the sub-format GUID.
        if (size < 40 || le16(fmt + 16) < 22)
            return std::nullopt;
        const std::uint16_t validBits = le16(fmt + 18);
        if (validBits > bits)
            return std::nullopt;
        if (!std::equal(kSubtypeTail.begin(), kSubtypeTail.end(), fmt + 26))
            return std::nullopt;
        tag = le16(fmt + 24);
    }
    if (tag == kFormatPcm) {
        switch (bits) {
        case 8:
            header.encoding = WavHeader::Encoding::UInt8;
            break;
        case 16:
            header.encoding = WavHeader::Encoding::Int16;
            break;
        case 24:
            header.encoding = WavHeader::Encoding::Int24;
            break;
        case 32:
            header.encoding = WavHeader::Encoding::Int32;
            break;
        default:
            return std::nullopt;
        }
    } else if (tag == kFormatFloat && bits == 32) {
        header.encoding = WavHeader::Encoding::Float32;
    } else {
        return std::nullopt;
    }
    if (header.channels == 0 || header.sampleRate == 0 || blockAlign != header.bytesPerFrame())
        return std::nullopt;
    return header;
}

} // namespace

std::uint32_t WavHeader::bytesPerSample() const {
    switch (encoding) {
    case Encoding::UInt8:
        return 1;
    case Encoding::Int16:
        return 2;
    case Encoding::Int24:
        return 3;
    case Encoding::Int32:
    case Encoding::Float32:
        return 4;
    }
    return 0;
}

std::optional<WavHeader> WavHeader::parse(std::uint64_t fileSize, const ReadAt& readAt) {
    unsigned char riff[12];
    if (fileSize < sizeof riff || !readExactly(readAt, 0, riff, sizeof riff) ||
        std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return std::nullopt;

    // The RIFF size is often wrong in files written by streaming tools; the file's own size
    // bounds every chunk instead. Offsets are 64-bit, chunk sizes 32-bit: nothing overflows.
    std::optional<WavHeader> format;
    std::optional<std::uint64_t> dataOffset;
    std::uint64_t dataBytes = 0;
    std::uint64_t offset = sizeof riff;
    while (offset + 8 <= fileSize && !(format && dataOffset)) {
        unsigned char chunk[8];
        if (!readExactly(readAt, offset, chunk, sizeof chunk))
            return std::nullopt;
        const std::uint32_t size = le32(chunk + 4);
        const std::uint64_t body = offset + 8;
        const std::uint64_t available = fileSize - body;
        if (std::memcmp(chunk, "data", 4) == 0) {
            if (!dataOffset) {
                dataOffset = body;
                dataBytes = std::min<std::uint64_t>(size, available);
            }
        } else if (std::memcmp(chunk, "fmt ", 4) == 0 && !format) {
            unsigned char fmt[40] = {};
            if (size < 16 || size > available)
                return std::nullopt;
            const std::size_t wanted = std::min<std::size_t>(size, sizeof fmt);
            if (!readExactly(readAt, body, fmt, wanted))
                return std::nullopt;
            format = parseFormat(fmt, size);
            if (!format)
                return std::nullopt;
        }
        if (size > available)
            break;
        offset = body + size + (size & 1U);
    }
    if (!format || !dataOffset)
        return std::nullopt;
    format->dataOffset = *dataOffset;
    format->dataBytes = dataBytes - dataBytes % format->bytesPerFrame();
    if (format->dataBytes == 0)
        return std::nullopt;
    return format;
}

std::optional<WavHeader> WavHeader::parse(std::string_view bytes) {
    return parse(bytes.size(), [bytes](std::uint64_t offset, unsigned char* out, std::size_t size) {
        if (offset >= bytes.size())
            return std::size_t{0};
        const std::size_t n = std::min<std::size_t>(size, bytes.size() - offset);
        std::memcpy(out, bytes.data() + offset, n);
        return n;
    });
}

} // namespace kelvane
