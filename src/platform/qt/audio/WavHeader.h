#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace kelvane {

// Where the samples of a RIFF/WAVE file are and how they are encoded. Only what a sound card
// plays directly is accepted: integer PCM of 8 (unsigned), 16, 24 or 32 bits and 32-bit IEEE
// float, plain or WAVE_FORMAT_EXTENSIBLE, any channel count and rate above zero.
struct WavHeader {
    enum class Encoding { UInt8, Int16, Int24, Int32, Float32 };

    Encoding encoding = Encoding::Int16;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint64_t dataOffset = 0; // of the first sample, from the start of the file
    std::uint64_t dataBytes = 0;  // whole frames only, never beyond the end of the file

    std::uint32_t bytesPerSample() const;
    std::uint32_t bytesPerFrame() const { return bytesPerSample() * channels; }
    std::uint64_t frames() const { return dataBytes / bytesPerFrame(); }

    // Reads up to `size` bytes at `offset` into `out` and returns how many it read.
    using ReadAt =
        std::function<std::size_t(std::uint64_t offset, unsigned char* out, std::size_t size)>;

    // The header of a file of `fileSize` bytes, or nothing when it is not a WAV file we can
    // play: not RIFF/WAVE, another encoding, no samples, or a header cut short or
    // inconsistent. A data chunk that claims more bytes than the file holds is cut to the
    // file. Reads only the chunk headers and the format chunk.
    static std::optional<WavHeader> parse(std::uint64_t fileSize, const ReadAt& readAt);
    static std::optional<WavHeader> parse(std::string_view bytes);
};

} // namespace kelvane
