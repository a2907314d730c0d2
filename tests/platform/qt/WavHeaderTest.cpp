#include "WavHeader.h"

#include "WavBuilder.h"

#include <gmock/gmock.h>
#include <optional>
#include <ostream>
#include <string>

namespace kelvane::testing {
namespace {

using Encoding = WavHeader::Encoding;

struct Expected {
    Encoding encoding;
    std::uint16_t channels;
    std::uint32_t rate;
    std::uint64_t dataOffset;
    std::uint64_t dataBytes;
};

struct HeaderCase {
    std::string name;
    std::string bytes;
    std::optional<Expected> expected; // nothing: rejected
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name;
}

WavFormat format(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                 std::uint16_t tag = 1) {
    return WavFormat{tag, channels, rate, bits};
}

const std::string kStereo16 = fmtBody(format(2, 48000, 16));
const std::string kFrames4(16, '\x01'); // four stereo 16-bit frames
// RIFF header (12) + fmt chunk (8 + 16) + data chunk header (8).
constexpr std::uint64_t kPlainDataOffset = 44;

std::string withoutTail(std::string s, std::size_t n) {
    s.resize(s.size() - n);
    return s;
}

std::vector<HeaderCase> cases() {
    return {
        // Every encoding we play.
        {"Pcm8Mono", wav(format(1, 8000, 8), std::string(3, '\x80')),
         Expected{Encoding::UInt8, 1, 8000, kPlainDataOffset, 3}},
        {"Pcm16Stereo", wav(format(2, 48000, 16), kFrames4),
         Expected{Encoding::Int16, 2, 48000, kPlainDataOffset, 16}},
        {"Pcm24Stereo", wav(format(2, 44100, 24), std::string(12, '\x02')),
         Expected{Encoding::Int24, 2, 44100, kPlainDataOffset, 12}},
        {"Pcm32Mono", wav(format(1, 96000, 32), std::string(8, '\x03')),
         Expected{Encoding::Int32, 1, 96000, kPlainDataOffset, 8}},
        {"Float32SixChannels", wav(format(6, 48000, 32, 3), std::string(48, '\0')),
         Expected{Encoding::Float32, 6, 48000, kPlainDataOffset, 48}},
        {"ExtensiblePcm24",
         riff({chunk("fmt ", extensibleFmtBody(format(2, 48000, 24), 1)),
               chunk("data", std::string(6, '\0'))}),
         Expected{Encoding::Int24, 2, 48000, 12 + 8 + 40 + 8, 6}},
        {"ExtensibleFloat",
         riff({chunk("fmt ", extensibleFmtBody(format(1, 22050, 32), 3)),
               chunk("data", std::string(4, '\0'))}),
         Expected{Encoding::Float32, 1, 22050, 12 + 8 + 40 + 8, 4}},
        // Layouts real files have.
        {"OddListChunkIsPaddedBeforeFmt",
         riff({chunk("LIST", "abc"), chunk("fmt ", kStereo16), chunk("data", kFrames4)}),
         Expected{Encoding::Int16, 2, 48000, 12 + 12 + 24 + 8, 16}},
        {"DataBeforeFmt", riff({chunk("data", kFrames4), chunk("fmt ", kStereo16)}),
         Expected{Encoding::Int16, 2, 48000, 20, 16}},
        {"FmtWithCbSize", riff({chunk("fmt ", kStereo16 + le16(0)), chunk("data", kFrames4)}),
         Expected{Encoding::Int16, 2, 48000, 12 + 26 + 8, 16}},
        {"WrongRiffSizeIsIgnored",
         [] {
             std::string s = wav(format(2, 48000, 16), kFrames4);
             s.replace(4, 4, le32(0));
             return s;
         }(),
         Expected{Encoding::Int16, 2, 48000, kPlainDataOffset, 16}},
        // Cut short or lying: play what is there, in whole frames.
        {"StreamingDataSizeIsCutToTheFile",
         riff({chunk("fmt ", kStereo16), chunkClaiming("data", 0xFFFFFFFF, kFrames4)}),
         Expected{Encoding::Int16, 2, 48000, kPlainDataOffset, 16}},
        {"TruncatedDataKeepsWholeFrames", withoutTail(wav(format(2, 48000, 16), kFrames4), 3),
         Expected{Encoding::Int16, 2, 48000, kPlainDataOffset, 12}},

        // Not a WAV file at all.
        {"Empty", "", std::nullopt},
        {"Text", "This is not a sound, just text named .wav\n", std::nullopt},
        {"RiffHeaderOnly", "RIFF" + le32(4) + "WAVE", std::nullopt},
        {"BigEndianRifx", "RIFX" + wav(format(2, 48000, 16), kFrames4).substr(4), std::nullopt},
        {"RiffButAvi", "RIFF" + le32(4) + "AVI " + chunk("data", kFrames4), std::nullopt},
        // Encodings a sound card does not take.
        {"AdpcmTag", wav(format(2, 48000, 4, 2), kFrames4), std::nullopt},
        {"MuLawTag", wav(format(1, 8000, 8, 7), kFrames4), std::nullopt},
        {"Float64", wav(format(1, 48000, 64, 3), kFrames4), std::nullopt},
        {"Pcm12Bits", wav(format(1, 48000, 12), kFrames4), std::nullopt},
        {"ExtensibleUnknownSubtype",
         riff({chunk("fmt ", extensibleFmtBody(format(2, 48000, 16), 1, 22, std::string(14, 'x'))),
               chunk("data", kFrames4)}),
         std::nullopt},
        {"ExtensibleWithoutItsFields",
         riff({chunk("fmt ", extensibleFmtBody(format(2, 48000, 16), 1, 0)),
               chunk("data", kFrames4)}),
         std::nullopt},
        // Inconsistent or hostile headers.
        {"NoChannels", wav(format(0, 48000, 16), kFrames4), std::nullopt},
        {"NoRate", wav(format(2, 0, 16), kFrames4), std::nullopt},
        {"BlockAlignDisagrees",
         [] {
             std::string fmt = kStereo16;
             fmt.replace(12, 2, le16(3));
             return riff({chunk("fmt ", fmt), chunk("data", kFrames4)});
         }(),
         std::nullopt},
        {"FmtTooShort", riff({chunk("fmt ", kStereo16.substr(0, 14)), chunk("data", kFrames4)}),
         std::nullopt},
        {"FmtCutByTheEndOfFile", withoutTail(riff({chunk("fmt ", kStereo16)}), 6), std::nullopt},
        {"HugeChunkBeforeFmt",
         riff({chunkClaiming("junk", 0xFFFFFFF0, "xx"), chunk("fmt ", kStereo16),
               chunk("data", kFrames4)}),
         std::nullopt},
        {"NoFmt", riff({chunk("data", kFrames4)}), std::nullopt},
        {"NoData", riff({chunk("fmt ", kStereo16)}), std::nullopt},
        {"EmptyData", wav(format(2, 48000, 16), ""), std::nullopt},
        {"LessThanOneFrame", wav(format(2, 48000, 16), "\x01\x02\x03"), std::nullopt},
    };
}

class WavHeaderParse : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(WavHeaderParse, AcceptsWhatPlaysAndRejectsTheRest) {
    const HeaderCase& c = GetParam();
    const std::optional<WavHeader> header = WavHeader::parse(c.bytes);
    ASSERT_EQ(header.has_value(), c.expected.has_value());
    if (!header)
        return;
    EXPECT_EQ(header->encoding, c.expected->encoding);
    EXPECT_EQ(header->channels, c.expected->channels);
    EXPECT_EQ(header->sampleRate, c.expected->rate);
    EXPECT_EQ(header->dataOffset, c.expected->dataOffset);
    EXPECT_EQ(header->dataBytes, c.expected->dataBytes);
    EXPECT_LE(header->dataOffset + header->dataBytes, c.bytes.size());
}

INSTANTIATE_TEST_SUITE_P(Files, WavHeaderParse, ::testing::ValuesIn(cases()),
                         [](const auto& c) { return c.param.name; });

// Every prefix of a valid file is either rejected or describes samples inside that prefix:
// a file cut anywhere never sends the reader past its end.
TEST(WavHeaderParseTruncation, NoPrefixReachesBeyondItsEnd) {
    const std::string full =
        riff({chunk("LIST", "abc"), chunk("fmt ", extensibleFmtBody(format(2, 48000, 24), 1)),
              chunk("data", std::string(60, '\x05'))});
    for (std::size_t n = 0; n < full.size(); ++n) {
        const std::string prefix = full.substr(0, n);
        const std::optional<WavHeader> header = WavHeader::parse(prefix);
        if (header) {
            EXPECT_LE(header->dataOffset + header->dataBytes, n) << "prefix of " << n;
        }
    }
}

} // namespace
} // namespace kelvane::testing
