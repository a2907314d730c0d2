// The skin file format: the container, the package inside it and the look it describes.
#include "SkinContainer.h"
#include "SkinFiles.h"
#include "SkinLook.h"
#include "SkinPackage.h"

#include <functional>
#include <gmock/gmock.h>
#include <ostream>
#include <zlib.h>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string littleEndian32(std::uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    return bytes;
}

std::string zlibStream(const std::string& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string stream(size, '\0');
    compress2(reinterpret_cast<Bytef*>(stream.data()), &size,
              reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()), 9);
    stream.resize(size);
    return stream;
}

std::string container(std::uint32_t version, std::uint32_t length, const std::string& rest) {
    return littleEndian32(version) + littleEndian32(length) + rest;
}

const std::string kPayload = "KSKN any package bytes";
const std::string kStream = zlibStream(kPayload);
const auto kLength = static_cast<std::uint32_t>(kStream.size());

struct ContainerCase {
    const char* name;
    std::function<std::string()> file;
    SkinFileStatus status;
};

void PrintTo(const ContainerCase& c, std::ostream* os) {
    *os << c.name;
}

class Container : public ::testing::TestWithParam<ContainerCase> {};

TEST_P(Container, UnpacksOnlyWholeSkinsOfVersionOne) {
    std::string package = "left over";
    EXPECT_EQ(SkinContainer::unpack(GetParam().file(), package), GetParam().status);
    EXPECT_EQ(package, GetParam().status == SkinFileStatus::Ok ? kPayload : "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, Container,
    ::testing::Values(
        ContainerCase{"Version1", [] { return container(1, kLength, kStream); },
                      SkinFileStatus::Ok},
        ContainerCase{"BytesAfterTheStatedLengthAreNotRead",
                      [] { return container(1, kLength, kStream + "trailing junk"); },
                      SkinFileStatus::Ok},
        ContainerCase{"Version0", [] { return container(0, kLength, kStream); },
                      SkinFileStatus::NotASkin},
        ContainerCase{"Version2", [] { return container(2, kLength, kStream); },
                      SkinFileStatus::NotASkin},
        ContainerCase{"BigEndianVersion", [] { return container(0x01000000, kLength, kStream); },
                      SkinFileStatus::NotASkin},
        ContainerCase{"Empty", [] { return std::string(); }, SkinFileStatus::NotASkin},
        ContainerCase{"ShortHeader", [] { return container(1, kLength, {}).substr(0, 7); },
                      SkinFileStatus::NotASkin},
        ContainerCase{"LengthBeyondTheFile", [] { return container(1, kLength + 1, kStream); },
                      SkinFileStatus::ShorterThanLength},
        ContainerCase{"HeaderOnly", [] { return container(1, kLength, {}); },
                      SkinFileStatus::ShorterThanLength},
        // Past the limit a length is no skin's, however long the file: nothing is read for it.
        ContainerCase{"HugeLength", [] { return container(1, 0xFFFFFFFFu, kStream); },
                      SkinFileStatus::NotASkin},
        ContainerCase{"LengthJustPastTheLimit",
                      [] {
                          return container(
                              1, static_cast<std::uint32_t>(SkinContainer::kMaxCompressedSize + 1),
                              kStream);
                      },
                      SkinFileStatus::NotASkin},
        ContainerCase{"BadZlib", [] { return container(1, 16, "not a zlib stream at all"); },
                      SkinFileStatus::NotASkin},
        ContainerCase{"StreamCutWithinTheLength",
                      [] { return container(1, kLength - 3, kStream.substr(0, kLength - 3)); },
                      SkinFileStatus::NotASkin},
        ContainerCase{"BytesLeftOverWithinTheLength",
                      [] { return container(1, kLength + 2, kStream + "xx"); },
                      SkinFileStatus::NotASkin},
        ContainerCase{"BadChecksum",
                      [] {
                          std::string stream = kStream;
                          stream.back() = static_cast<char>(stream.back() ^ 1);
                          return container(1, kLength, stream);
                      },
                      SkinFileStatus::NotASkin}),
    [](const ::testing::TestParamInfo<ContainerCase>& c) { return c.param.name; });

// A small file that inflates without end must not take the memory with it.
TEST(Container, StopsAStreamThatInflatesPastTheLimit) {
    const std::string atLimit = zlibStream(std::string(SkinContainer::kMaxInflatedSize, 'k'));
    const std::string pastLimit = zlibStream(std::string(SkinContainer::kMaxInflatedSize + 1, 'k'));
    ASSERT_LT(pastLimit.size(), 100'000u);
    std::string package;
    EXPECT_EQ(SkinContainer::unpack(
                  container(1, static_cast<std::uint32_t>(atLimit.size()), atLimit), package),
              SkinFileStatus::Ok);
    EXPECT_EQ(package.size(), SkinContainer::kMaxInflatedSize);
    EXPECT_EQ(SkinContainer::unpack(
                  container(1, static_cast<std::uint32_t>(pastLimit.size()), pastLimit), package),
              SkinFileStatus::NotASkin);
    EXPECT_THAT(package, IsEmpty());
}

TEST(Container, PackWritesAVersionOneHeaderThatUnpacksAgain) {
    const std::string file = SkinContainer::pack(kPayload);
    EXPECT_EQ(file.substr(0, 4), littleEndian32(1));
    EXPECT_EQ(file.substr(4, 4), littleEndian32(static_cast<std::uint32_t>(file.size() - 8)));
    std::string package;
    EXPECT_EQ(SkinContainer::unpack(file, package), SkinFileStatus::Ok);
    EXPECT_EQ(package, kPayload);
}

TEST(Package, KeepsItsEntriesThroughSerialiseAndParse) {
    SkinPackage package;
    ASSERT_TRUE(package.add("skin.ini", "[Skin]\nName=x\n"));
    ASSERT_TRUE(package.add("caption.png", std::string("\0\x01\x02", 3)));
    ASSERT_TRUE(package.add("empty", ""));
    const auto parsed = SkinPackage::parse(package.serialise());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->entries(), package.entries());
    EXPECT_EQ(*parsed->find("caption.png"), std::string("\0\x01\x02", 3));
    EXPECT_EQ(parsed->find("Caption.png"), nullptr);
}

TEST(Package, RefusesBadNamesRepeatsAndTooManyEntries) {
    SkinPackage package;
    for (const char* bad : {"", ".hidden", "a/b", "..", "a b", "\xC3\xA9.png"})
        EXPECT_FALSE(package.add(bad, "x")) << bad;
    EXPECT_FALSE(package.add(std::string(SkinPackage::kMaxNameLength + 1, 'a'), "x"));
    EXPECT_TRUE(package.add(std::string(SkinPackage::kMaxNameLength, 'a'), "x"));
    EXPECT_FALSE(package.add(std::string(SkinPackage::kMaxNameLength, 'a'), "y"));
    for (std::size_t i = package.entries().size(); i < SkinPackage::kMaxEntries; ++i)
        ASSERT_TRUE(package.add("e" + std::to_string(i), ""));
    EXPECT_FALSE(package.add("one-more", ""));
}

struct PackageCase {
    const char* name;
    std::string bytes;
};

void PrintTo(const PackageCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenPackage : public ::testing::TestWithParam<PackageCase> {};

TEST_P(BrokenPackage, DoesNotParse) {
    EXPECT_FALSE(SkinPackage::parse(GetParam().bytes));
}

// One entry "a" holding "xy", with the parts replaced as each case says.
std::string entry(const std::string& count, const std::string& nameLength, const std::string& name,
                  const std::string& size, const std::string& data) {
    return "KSKN" + count + nameLength + name + size + data;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenPackage,
    ::testing::Values(
        PackageCase{"Empty", ""},
        PackageCase{
            "OtherMagic",
            entry(littleEndian32(1), "\x01", "a", littleEndian32(2), "xy").replace(0, 4, "KSKX")},
        PackageCase{"CountBeyondTheEntries",
                    entry(littleEndian32(2), "\x01", "a", littleEndian32(2), "xy")},
        PackageCase{"TooManyEntries",
                    entry(littleEndian32(SkinPackage::kMaxEntries + 1), "", "", "", "")},
        PackageCase{"SizeBeyondTheEnd",
                    entry(littleEndian32(1), "\x01", "a", littleEndian32(3), "xy")},
        PackageCase{"HugeSize",
                    entry(littleEndian32(1), "\x01", "a", littleEndian32(0xFFFFFFFFu), "xy")},
        PackageCase{"BytesAfterTheLastEntry",
                    entry(littleEndian32(1), "\x01", "a", littleEndian32(2), "xyz")},
        PackageCase{"EmptyName",
                    entry(littleEndian32(1), std::string(1, '\0'), "", littleEndian32(2), "xy")},
        PackageCase{"PathInName",
                    entry(littleEndian32(1), "\x04", "../a", littleEndian32(2), "xy")},
        PackageCase{"SameNameTwice",
                    entry(littleEndian32(2), "\x01", "a", littleEndian32(2), "xy") +
                        "\x01"
                        "a" +
                        littleEndian32(0)}),
    [](const ::testing::TestParamInfo<PackageCase>& c) { return c.param.name; });

// The smallest PNG-signed bytes: readSkinLook only checks the signature.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "rest";

SkinPackage packageWith(const std::string& description,
                        const std::map<std::string, std::string>& entries = {}) {
    SkinPackage package;
    package.add("skin.ini", description);
    for (const auto& [name, bytes] : entries)
        package.add(name, bytes);
    return package;
}

TEST(Look, ReadsEveryKindOfValue) {
    const SkinPackage package = packageWith("; a comment\r\n"
                                            "[Skin]\r\nName = Night \r\n"
                                            "[frame]\r\n"
                                            "captionheight=30\r\n"
                                            "CaptionTop=#0A0b0C\r\n"
                                            "ButtonFace=#01020380\r\n"
                                            "CaptionFont=Serif Face, 9pt, italic, bold\r\n"
                                            "CaptionPicture=bar.png\r\n"
                                            "[Palette]\r\nWindow=#102030\r\nHighlight=#00ff00\r\n"
                                            "[DisabledPalette]\r\nText=#808080\r\n"
                                            "[Fonts]\r\nMenu=Mono, 11px\r\n"
                                            "[Controls]\r\nFaderText=#ffffff\r\n",
                                            {{"bar.png", kPng}, {"style.qss", "QMenu {}"}});
    const auto look = readSkinLook(package, SkinLook{});
    ASSERT_TRUE(look);
    EXPECT_EQ(look->name, "Night");
    EXPECT_EQ(look->frame.captionHeight, 30);
    EXPECT_EQ(look->frame.captionTop, (SkinColour{10, 11, 12, 255}));
    EXPECT_EQ(look->frame.buttonFace, (SkinColour{1, 2, 3, 128}));
    EXPECT_EQ(look->frame.captionFont, (SkinFont{"Serif Face", 9, false, true, true}));
    EXPECT_EQ(look->picture(SkinPicture::Caption), kPng);
    EXPECT_EQ(look->palette[size_t(SkinColourRole::Window)], (SkinColour{16, 32, 48, 255}));
    EXPECT_EQ(look->palette[size_t(SkinColourRole::Highlight)], (SkinColour{0, 255, 0, 255}));
    EXPECT_FALSE(look->palette[size_t(SkinColourRole::Text)]);
    EXPECT_EQ(look->disabledPalette[size_t(SkinColourRole::Text)],
              (SkinColour{128, 128, 128, 255}));
    EXPECT_EQ(look->menuFont, (SkinFont{"Mono", 11, true, false, false}));
    EXPECT_FALSE(look->windowFont.isSet());
    EXPECT_EQ(look->faderText, (SkinColour{255, 255, 255, 255}));
    EXPECT_EQ(look->styleSheet, "QMenu {}");
    // What the skin leaves alone is the base's.
    EXPECT_EQ(look->frame.borderWidth, SkinFrame{}.borderWidth);
    EXPECT_EQ(look->frame.captionBottom, SkinFrame{}.captionBottom);
}

TEST(Look, PassesOverUnknownKeysAndKeepsTheBaseForBadValues) {
    SkinLook base;
    base.name = "Base";
    base.frame.captionTop = {1, 1, 1, 255};
    base.palette[size_t(SkinColourRole::Window)] = SkinColour{2, 2, 2, 255};
    base.pictures[size_t(SkinPicture::Button)] = kPng + "base";
    base.windowFont = {"Base Sans", 8, false, false, false};
    base.styleSheet = "QWidget {}";
    const SkinPackage package = packageWith("[Frame]\n"
                                            "CaptionTop=blue\n"
                                            "CaptionHeight=99\n"
                                            "BorderWidth=-1\n"
                                            "ButtonWidth=12px\n"
                                            "ButtonPicture=missing.png\n"
                                            "ButtonPictureHover=not-png.png\n"
                                            "Wobble=3\n"
                                            "just words\n"
                                            "[Palette]\nWindow=#12345\n"
                                            "[Fonts]\nWindow=, 9pt\nMenu=Sans\nAlert=Sans, 0px\n"
                                            "[Nowhere]\nKey=1\n",
                                            {{"not-png.png", "GIF89a"}});
    std::vector<std::string> problems;
    const auto look = readSkinLook(package, base, &problems);
    ASSERT_TRUE(look);
    EXPECT_EQ(look->name, "");
    EXPECT_EQ(look->frame.captionTop, base.frame.captionTop);
    EXPECT_EQ(look->frame.captionHeight, base.frame.captionHeight);
    EXPECT_EQ(look->frame.borderWidth, base.frame.borderWidth);
    EXPECT_EQ(look->frame.buttonWidth, base.frame.buttonWidth);
    EXPECT_EQ(look->picture(SkinPicture::Button), kPng + "base");
    EXPECT_EQ(look->picture(SkinPicture::ButtonHover), "");
    EXPECT_EQ(look->palette[size_t(SkinColourRole::Window)], (SkinColour{2, 2, 2, 255}));
    EXPECT_EQ(look->windowFont, base.windowFont);
    EXPECT_FALSE(look->menuFont.isSet());
    EXPECT_FALSE(look->alertFont.isSet());
    EXPECT_EQ(look->styleSheet, base.styleSheet); // no style.qss
    EXPECT_THAT(problems,
                ElementsAre("[Frame] CaptionTop=blue: not a colour",
                            "[Frame] CaptionHeight=99: not a number from 14 to 48",
                            "[Frame] BorderWidth=-1: not a number from 0 to 12",
                            "[Frame] ButtonWidth=12px: not a number from 8 to 48",
                            "[Frame] ButtonPicture=missing.png: no such picture in the skin",
                            "[Frame] ButtonPictureHover=not-png.png: not a PNG picture",
                            "[Frame] Wobble=3: unknown key",
                            "[Frame] just words: not a key=value line",
                            "[Palette] Window=#12345: not a colour",
                            "[Fonts] Window=, 9pt: not a font", "[Fonts] Menu=Sans: not a font",
                            "[Fonts] Alert=Sans, 0px: not a font", "[Nowhere]: unknown section"));
}

TEST(Look, ParsesColoursAndFontsStrictly) {
    EXPECT_EQ(parseSkinColour(" #FFffFF "), (SkinColour{255, 255, 255, 255}));
    EXPECT_EQ(parseSkinColour("#00000000"), (SkinColour{0, 0, 0, 0}));
    for (const char* bad : {"", "#", "#fff", "#fffffff", "ffffff", "#gggggg", "#ffffff ff",
                            "rgb(1,2,3)", "#ffffffffff"})
        EXPECT_FALSE(parseSkinColour(bad)) << bad;
    EXPECT_EQ(formatSkinColour({1, 2, 254, 255}), "#0102fe");
    EXPECT_EQ(formatSkinColour({1, 2, 254, 16}), "#0102fe10");

    EXPECT_EQ(parseSkinFont("DejaVu Sans, 12px, bold"),
              (SkinFont{"DejaVu Sans", 12, true, true, false}));
    EXPECT_EQ(parseSkinFont("Serif,ITALIC,8PT"), (SkinFont{"Serif", 8, false, false, true}));
    for (const char* bad : {"", "Sans", "Sans, 12", "Sans, px", "Sans, 201px", "Sans, 9pt, 10pt",
                            "Sans, 9pt, heavy", ", 9pt"})
        EXPECT_FALSE(parseSkinFont(bad)) << bad;
}

TEST(SkinFile, ReadsTheLookOverTheBaseOrTellsWhyNot) {
    const std::string good = packedSkin("[Skin]\nName=Good\n[Frame]\nBorderWidth=7\n");
    const SkinFileContents read = readSkinFile(good, SkinLook{});
    EXPECT_EQ(read.status, SkinFileStatus::Ok);
    EXPECT_EQ(read.look.name, "Good");
    EXPECT_EQ(read.look.frame.borderWidth, 7);

    SkinPackage noDescription;
    noDescription.add("style.qss", "QWidget {}");
    EXPECT_EQ(readSkinFile(SkinContainer::pack(noDescription.serialise()), SkinLook{}).status,
              SkinFileStatus::NotASkin);
    EXPECT_EQ(readSkinFile(SkinContainer::pack("not a package"), SkinLook{}).status,
              SkinFileStatus::NotASkin);
    EXPECT_EQ(readSkinFile(good.substr(0, good.size() - 1), SkinLook{}).status,
              SkinFileStatus::ShorterThanLength);
}

} // namespace
} // namespace kelvane::testing
