#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

namespace kelvane::testing {

// Little-endian bytes of RIFF/WAVE files, for fixtures and for hostile variants of them.
inline std::string le16(std::uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

inline std::string le32(std::uint32_t v) {
    return le16(v & 0xFFFF) + le16(v >> 16);
}

inline std::string chunk(const std::string& id, const std::string& body) {
    std::string bytes = id + le32(static_cast<std::uint32_t>(body.size())) + body;
    if (body.size() % 2)
        bytes += '\0';
    return bytes;
}

// A chunk whose size field says `claimed` whatever its body holds.
inline std::string chunkClaiming(const std::string& id, std::uint32_t claimed,
                                 const std::string& body) {
    return id + le32(claimed) + body;
}

struct WavFormat {
    std::uint16_t tag = 1; // PCM
    std::uint16_t channels = 2;
    std::uint32_t rate = 48000;
    std::uint16_t bits = 16;

    std::uint16_t blockAlign() const { return static_cast<std::uint16_t>(channels * bits / 8); }
};

inline std::string fmtBody(const WavFormat& f) {
    return le16(f.tag) + le16(f.channels) + le32(f.rate) + le32(f.rate * f.blockAlign()) +
           le16(f.blockAlign()) + le16(f.bits);
}

// WAVE_FORMAT_EXTENSIBLE around `subtype` (1 PCM, 3 float), with `guidTail` after it.
inline std::string extensibleFmtBody(WavFormat f, std::uint16_t subtype, std::uint16_t cbSize = 22,
                                     const std::string& guidTail = std::string(
                                         "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71",
                                         14)) {
    f.tag = 0xFFFE;
    return fmtBody(f) + le16(cbSize) + le16(f.bits) + le32(0x3) + le16(subtype) + guidTail;
}

inline std::string riff(std::initializer_list<std::string> chunks) {
    std::string body = "WAVE";
    for (const std::string& c : chunks)
        body += c;
    return "RIFF" + le32(static_cast<std::uint32_t>(body.size())) + body;
}

inline std::string wav(const WavFormat& f, const std::string& samples) {
    return riff({chunk("fmt ", fmtBody(f)), chunk("data", samples)});
}

// A sine tone in the encoding of `f` (integer PCM of 8 to 32 bits, or 32-bit float when
// f.tag is 3); every channel carries the same samples.
inline std::string sine(const WavFormat& f, double seconds, double hertz, double amplitude) {
    const auto frames = static_cast<std::uint32_t>(seconds * f.rate);
    std::string samples;
    samples.reserve(std::size_t{frames} * f.blockAlign());
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double x = amplitude * std::sin(2 * M_PI * hertz * i / f.rate);
        std::string sample;
        if (f.tag == 3) {
            const float v = static_cast<float>(x);
            std::uint32_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            sample = le32(bits);
        } else if (f.bits == 8) {
            sample = std::string(1, static_cast<char>(std::lround(128 + x * 127)));
        } else {
            const double full = std::ldexp(1.0, f.bits - 1) - 1;
            const auto v =
                static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(x * full)));
            sample = le32(v).substr(0, f.bits / 8);
        }
        for (std::uint16_t c = 0; c < f.channels; ++c)
            samples += sample;
    }
    return samples;
}

inline std::string sine16(const WavFormat& f, double seconds, double hertz, double amplitude) {
    return sine(f, seconds, hertz, amplitude);
}

} // namespace kelvane::testing
