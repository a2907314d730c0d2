#include "IniFile.h"

#include "FakeFileSystem.h"
#include "IniValue.h"
#include "Utf16Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>

namespace kelvane::testing {
namespace {

using namespace std::string_literals;

constexpr const char* kPath = "/app/settings.ini";

struct ReadCase {
    const char* name;
    std::string file;
    std::string section;
    std::string key;
    std::string expected;
    std::string defaultValue = "";
};

std::string printName(const ::testing::TestParamInfo<ReadCase>& info) {
    return info.param.name;
}

class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, GivesTheValueTheWindowsCallGives) {
    FakeFileSystem files;
    files.files[kPath] = GetParam().file;
    IniFile ini(files, kPath);
    EXPECT_EQ(ini.readString(GetParam().section, GetParam().key, GetParam().defaultValue),
              GetParam().expected);
}

std::string utf16le(const std::string& utf8) {
    return "\xFF\xFE"s + utf8_to_utf16(utf8, false);
}
std::string utf16be(const std::string& utf8) {
    return "\xFE\xFF"s + utf8_to_utf16(utf8, true);
}

INSTANTIATE_TEST_SUITE_P(
    Format, IniRead,
    ::testing::Values(
        ReadCase{"Plain", "[Settings]\r\nAlert=visual\r\n", "Settings", "Alert", "visual"},
        ReadCase{"KeyInAnyCase", "[Settings]\r\nalertwav=a.wav\r\n", "Settings", "AlertWav",
                 "a.wav"},
        ReadCase{"SectionInAnyCase", "[CheckBoxes]\r\nAction=4\r\n", "Checkboxes", "Action", "4"},
        ReadCase{"CallerNamesTrimmed", "[S]\r\nK=v\r\n", "  S\t", " K ", "v"},
        ReadCase{"MissingKeyGivesDefault", "[S]\r\nA=1\r\n", "S", "K", "dflt", "dflt"},
        ReadCase{"MissingSectionGivesDefault", "[A]\r\nK=1\r\n", "S", "K", "dflt", "dflt"},
        ReadCase{"DefaultLosesTrailingBlanks", "", "S", "K", "  d", "  d  \t"},
        ReadCase{"EmptyValueIsNoDefault", "[S]\r\nK=\r\n", "S", "K", "", "dflt"},
        ReadCase{"LineWithoutEqualsGivesDefault", "[S]\r\nK\r\n", "S", "K", "dflt", "dflt"},
        ReadCase{"BlanksAroundNameAndValue", "[S]\r\n \t K  =  v  w \t\r\n", "S", "K", "v  w"},
        ReadCase{"IndentedHeader", "   [S]   \r\nK=v\r\n", "S", "K", "v"},
        ReadCase{"TextAfterHeader", "[S] ; the section\r\nK=v\r\n", "S", "K", "v"},
        ReadCase{"HeaderNameTrimmed", "[ S\t]\r\nK=v\r\n", "S", "K", "v"},
        ReadCase{"HeaderWithoutCloseIsAnEntry", "[S\r\nK=v\r\n", "S", "K", ""},
        ReadCase{"KeysBeforeAnySectionAreNotRead", "K=v\r\n[S]\r\n", "S", "K", ""},
        ReadCase{"ValueWithEquals", "[S]\r\nK=a=b\r\n", "S", "K", "a=b"},
        ReadCase{"NoLineBreakAtEnd", "[S]\r\nK=v", "S", "K", "v"}),
    printName);

INSTANTIATE_TEST_SUITE_P(
    Quotes, IniRead,
    ::testing::Values(ReadCase{"DoubleQuotesKeepInnerBlanks", "[S]\r\nK=\"  v  \"\r\n", "S", "K",
                               "  v  "},
                      ReadCase{"SingleQuotes", "[S]\r\nK='v'\r\n", "S", "K", "v"},
                      ReadCase{"OnlyOnePair", "[S]\r\nK=\"\"v\"\"\r\n", "S", "K", "\"v\""},
                      ReadCase{"MismatchedQuotesStay", "[S]\r\nK=\"v'\r\n", "S", "K", "\"v'"},
                      ReadCase{"LoneQuoteStays", "[S]\r\nK=\"\r\n", "S", "K", "\""},
                      ReadCase{"EmptyQuotes", "[S]\r\nK=''\r\n", "S", "K", ""},
                      ReadCase{"QuotedDefault", "", "S", "K", "d", "\"d\""}),
    printName);

INSTANTIATE_TEST_SUITE_P(
    Length, IniRead,
    ::testing::Values(ReadCase{"CutAt2047", "[S]\r\nK=" + std::string(3000, 'a') + "\r\n", "S", "K",
                               std::string(2047, 'a')},
                      ReadCase{"Exactly2047", "[S]\r\nK=" + std::string(2047, 'b') + "\r\n", "S",
                               "K", std::string(2047, 'b')},
                      ReadCase{"QuotesOffBeforeTheCut",
                               "[S]\r\nK=\"" + std::string(2047, 'c') + "\"\r\n", "S", "K",
                               std::string(2047, 'c')}),
    printName);

INSTANTIATE_TEST_SUITE_P(
    Hostile, IniRead,
    ::testing::Values(
        ReadCase{"FirstDuplicateSectionOnly", "[S]\r\nA=1\r\n[S]\r\nK=2\r\n", "S", "K", ""},
        ReadCase{"FirstDuplicateSectionWins", "[S]\r\nK=1\r\n[s]\r\nK=2\r\n", "S", "K", "1"},
        ReadCase{"FirstDuplicateKeyWins", "[S]\r\nK=1\r\nk=2\r\n", "S", "K", "1"},
        ReadCase{"KeyWithoutEqualsHidesLaterKey", "[S]\r\nK\r\nK=2\r\n", "S", "K", ""},
        ReadCase{"NulEndsTheValue", "[S]\r\nK=ab\0cd\r\n"s, "S", "K", "ab"},
        ReadCase{"NulEndsTheKeyName", "[S]\r\nK\0junk=v\r\n"s, "S", "K", "v"},
        ReadCase{"NulEndsTheSectionName", "[S\0junk]\r\nK=v\r\n"s, "S", "K", "v"},
        ReadCase{"NulBytesElsewhere", "\0\0\0\r\n[S]\r\n\0=x\r\nK=v\r\n"s, "S", "K", "v"},
        ReadCase{"CrOnlyLines", "[A]\rX=1\r[S]\rK=v\r", "S", "K", "v"},
        ReadCase{"LfOnlyLines", "[A]\nX=1\n[S]\nK=v\n", "S", "K", "v"},
        ReadCase{"MixedLineEndings", "[A]\r\nX=1\n[S]\rJ=0\n\rK=v\r\n", "S", "K", "v"},
        ReadCase{"CtrlZIsABlank", "[S]\r\nK=v\x1a\r\n\x1a", "S", "K", "v"},
        ReadCase{"Utf8MarkHidesTheFirstHeader", "\xEF\xBB\xBF[S]\r\nK=v\r\n", "S", "K", ""},
        ReadCase{"Utf8MarkLeavesLaterSections", "\xEF\xBB\xBF[A]\r\n[S]\r\nK=v\r\n", "S", "K", "v"},
        ReadCase{"Utf16LittleEndian", utf16le("[S]\r\nK=caf\xC3\xA9 \xE2\x82\xAC\r\n"), "S", "K",
                 "caf\xC3\xA9 \xE2\x82\xAC"},
        ReadCase{"Utf16BigEndian", utf16be("[S]\r\nK=\xF0\x9F\x94\x94\r\n"), "S", "K",
                 "\xF0\x9F\x94\x94"},
        ReadCase{"Utf16OddLength", utf16le("[S]\r\nK=v") + "\x41", "S", "K", "v"},
        ReadCase{"Utf16LoneSurrogate", "\xFF\xFE"s + "[\0S\0]\0\n\0K\0=\0\x00\xD8"s, "S", "K",
                 "\xEF\xBF\xBD"},
        ReadCase{"BinaryGarbageAround", "\x01\x02\xFF\xFE\x80\r\n[S]\r\nK=v\r\n\xC0\xC1=\x7F", "S",
                 "K", "v"},
        ReadCase{"HugeLineBefore", std::string(1 << 20, 'x') + "\n[S]\nK=v\n", "S", "K", "v"},
        ReadCase{"HugeValue", "[S]\nK=" + std::string(4 << 20, 'y'), "S", "K",
                 std::string(2047, 'y')}),
    printName);

TEST(IniReadFile, MissingUnreadableOrOversizedFileReadsAsEmpty) {
    FakeFileSystem files;
    EXPECT_EQ(IniFile(files, kPath).readString("S", "K", "d"), "d");
    files.files[kPath] = "[S]\r\nK=v\r\n";
    files.unreadable.insert(kPath);
    EXPECT_EQ(IniFile(files, kPath).readString("S", "K", "d"), "d");
    files.unreadable.clear();
    files.files[kPath] += std::string(IniFile::kMaxFileSize, ';');
    EXPECT_EQ(IniFile(files, kPath).readString("S", "K", "d"), "d");
}

TEST(IniReadFile, OneObjectReadsTheFileOnce) {
    FakeFileSystem files;
    files.files[kPath] = "[S]\r\nK=v\r\n";
    IniFile ini(files, kPath);
    ini.readString("S", "K");
    ini.readString("S", "J");
    ini.writeString("S", "J", "w");
    EXPECT_EQ(ini.readString("S", "J"), "w");
    EXPECT_EQ(files.reads, 1);
}

struct ParseCase {
    const char* name;
    const char* text;
    std::optional<std::int32_t> expected;
};

class IntegerParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(IntegerParse, FollowsTheIntegerRead) {
    EXPECT_EQ(parseIniInteger(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, IntegerParse,
    ::testing::Values(
        ParseCase{"Zero", "0", 0}, ParseCase{"One", "1", 1}, ParseCase{"LeadingZero", "04", 4},
        ParseCase{"Minus", "-5", -5}, ParseCase{"Plus", "+7", 7},
        ParseCase{"Largest", "2147483647", 2147483647},
        ParseCase{"Smallest", "-2147483648", -2147483647 - 1},
        ParseCase{"TooLarge", "2147483648", std::nullopt},
        ParseCase{"TooSmall", "-2147483649", std::nullopt}, ParseCase{"DollarHex", "$FF", 255},
        ParseCase{"DollarHexLower", "$ff", 255}, ParseCase{"ZeroXHex", "0x1F", 31},
        ParseCase{"ZeroXUpper", "0X1f", 31}, ParseCase{"ZeroXZero", "0x0", 0},
        ParseCase{"HexWrapsToNegative", "$FFFFFFFF", -1},
        ParseCase{"HexLeadingZeros", "$00000000FF", 255},
        ParseCase{"HexTooLong", "$100000000", std::nullopt},
        ParseCase{"ZeroXAloneIsNotHex", "0x", std::nullopt},
        ParseCase{"DollarAlone", "$", std::nullopt},
        ParseCase{"SignBeforeDollar", "-$1", std::nullopt},
        ParseCase{"SignBeforeZeroX", "-0x1", std::nullopt},
        ParseCase{"SignAfterZeroX", "0x-1", std::nullopt}, ParseCase{"Empty", "", std::nullopt},
        ParseCase{"SignAlone", "-", std::nullopt}, ParseCase{"TwoSigns", "--1", std::nullopt},
        ParseCase{"Word", "abc", std::nullopt}, ParseCase{"TrailingText", "12a", std::nullopt},
        ParseCase{"Blank", " 1", std::nullopt}, ParseCase{"Fraction", "1.5", std::nullopt},
        ParseCase{"BadHexDigit", "$FG", std::nullopt}),
    [](const ::testing::TestParamInfo<ParseCase>& param) { return std::string(param.param.name); });

TEST(IniTypedRead, IntegersAndBooleansFallBackToTheDefault) {
    FakeFileSystem files;
    files.files[kPath] = "[S]\r\nWord=abc\r\nTwo=2\r\nHexZero=0x0\r\nQuoted=\"12\"\r\n"
                         "Neg=-1\r\nEmpty=\r\n";
    IniFile ini(files, kPath);
    EXPECT_EQ(ini.readInteger("S", "Word", 7), 7);
    EXPECT_EQ(ini.readInteger("S", "Quoted", 7), 12);
    EXPECT_EQ(ini.readInteger("S", "Missing", -3), -3);
    EXPECT_TRUE(ini.readBool("S", "Word", true));
    EXPECT_FALSE(ini.readBool("S", "Word", false));
    EXPECT_TRUE(ini.readBool("S", "Two", false));
    EXPECT_TRUE(ini.readBool("S", "Neg", false));
    EXPECT_FALSE(ini.readBool("S", "HexZero", true));
    EXPECT_TRUE(ini.readBool("S", "Empty", true));
}

struct WriteCase {
    const char* name;
    std::optional<std::string> file; // nullopt: no file yet
    std::string section;
    std::string key;
    std::string value;
    std::string expected;
};

class IniWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, ChangesOnlyWhatTheWindowsCallChanges) {
    FakeFileSystem files;
    if (GetParam().file)
        files.files[kPath] = *GetParam().file;
    IniFile ini(files, kPath);
    ini.writeString(GetParam().section, GetParam().key, GetParam().value);
    EXPECT_EQ(files.files[kPath], GetParam().expected);
    EXPECT_EQ(files.replaces, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, IniWrite,
    ::testing::Values(
        WriteCase{"CreatesTheFile", std::nullopt, "S", "K", "v", "[S]\r\nK=v\r\n"},
        WriteCase{"FillsAnEmptyFile", "", "S", "K", "v", "[S]\r\nK=v\r\n"},
        WriteCase{"ReplacesInPlace", "[S]\r\nA=1\r\nK=old\r\nB=2\r\n", "S", "K", "new",
                  "[S]\r\nA=1\r\nK=new\r\nB=2\r\n"},
        WriteCase{"KeepsTheFileSpellingOfTheName", "[settings]\r\nalertwav=old\r\n", "Settings",
                  "AlertWAV", "new", "[settings]\r\nalertwav=new\r\n"},
        WriteCase{"DropsBlanksAroundEquals", "[S]\r\n  K  =  old  \r\n", "S", "K", "new",
                  "[S]\r\n  K=new\r\n"},
        WriteCase{"GivesAValueToALineWithoutEquals", "[S]\r\nK\r\n", "S", "K", "v",
                  "[S]\r\nK=v\r\n"},
        WriteCase{"AppendsAKeyAtTheEndOfItsSection", "[A]\r\nX=1\r\n\r\n[B]\r\nY=2\r\n", "A", "K",
                  "v", "[A]\r\nX=1\r\nK=v\r\n\r\n[B]\r\nY=2\r\n"},
        WriteCase{"AppendsAKeyToAnEmptySection", "[A]\r\n[B]\r\n", "A", "K", "v",
                  "[A]\r\nK=v\r\n[B]\r\n"},
        WriteCase{"AppendsAMissingSectionAtTheEnd", "[A]\r\nX=1\r\n", "S", "K", "v",
                  "[A]\r\nX=1\r\n[S]\r\nK=v\r\n"},
        WriteCase{"EndsAnUnfinishedLastLineFirst", "[A]\r\nX=1", "S", "K", "v",
                  "[A]\r\nX=1\r\n[S]\r\nK=v\r\n"},
        WriteCase{"EndsAnUnfinishedLastLineOfTheSection", "[S]\r\nX=1", "S", "K", "v",
                  "[S]\r\nX=1\r\nK=v\r\n"},
        WriteCase{"FollowsLfLineEndings", "[A]\nX=1\n", "A", "K", "v", "[A]\nX=1\nK=v\n"},
        WriteCase{"FollowsCrLineEndings", "[A]\rX=1\r", "S", "K", "v", "[A]\rX=1\r[S]\rK=v\r"},
        WriteCase{"LandsInAHandEditedHeader", "[ Settings ]\r\nAlert=visual\r\n", "Settings",
                  "WarnBefore", "20", "[ Settings ]\r\nAlert=visual\r\nWarnBefore=20\r\n"},
        WriteCase{"StandbyLandsInTheExistingSection", "[CheckBoxes]\r\nWarnMe=1\r\n", "Checkboxes",
                  "Action", "4", "[CheckBoxes]\r\nWarnMe=1\r\nAction=4\r\n"},
        WriteCase{"WritesTheFirstDuplicateSection", "[S]\r\nA=1\r\n[S]\r\nK=2\r\n", "S", "K", "3",
                  "[S]\r\nA=1\r\nK=3\r\n[S]\r\nK=2\r\n"},
        WriteCase{"WritesTheFirstDuplicateKey", "[S]\r\nK=1\r\nK=2\r\n", "S", "K", "3",
                  "[S]\r\nK=3\r\nK=2\r\n"},
        WriteCase{"KeepsCommentsAndGarbage", "; note\r\n[S]\r\n\x01\xFF junk\r\nK=1\r\n", "S", "K",
                  "2", "; note\r\n[S]\r\n\x01\xFF junk\r\nK=2\r\n"},
        WriteCase{"ReplacesTheWholeValueAfterANul", "[S]\r\nK=a\0b\r\n"s, "S", "K", "c",
                  "[S]\r\nK=c\r\n"},
        WriteCase{"CutsTheValueAtALineBreak", "[S]\r\n", "S", "K", "a\r\n[Pos]\r\nLeft=1",
                  "[S]\r\nK=a\r\n"},
        WriteCase{"CutsTheValueAtANul", "[S]\r\n", "S", "K", "a\0b"s, "[S]\r\nK=a\r\n"},
        WriteCase{"TrimsTheCallerNames", "", " S ", " K ", "v", "[S]\r\nK=v\r\n"}),
    [](const ::testing::TestParamInfo<WriteCase>& param) { return std::string(param.param.name); });

TEST(IniWriteFile, Utf16FileStaysUtf16) {
    FakeFileSystem files;
    files.files[kPath] = utf16le("[S]\r\nK=caf\xC3\xA9\r\n");
    IniFile ini(files, kPath);
    ini.writeString("S", "J", "\xE2\x82\xAC");
    EXPECT_EQ(files.files[kPath], utf16le("[S]\r\nK=caf\xC3\xA9\r\nJ=\xE2\x82\xAC\r\n"));
    files.files[kPath] = utf16be("[S]\r\n");
    IniFile big(files, kPath);
    big.writeString("S", "K", "v");
    EXPECT_EQ(files.files[kPath], utf16be("[S]\r\nK=v\r\n"));
}

TEST(IniWriteFile, TheValueAlreadyStoredLeavesTheFileAlone) {
    FakeFileSystem files;
    files.files[kPath] = "[S]\r\nK=v\r\n";
    IniFile(files, kPath).writeString("S", "K", "v");
    EXPECT_EQ(files.replaces, 0);
}

class IniRefusal : public ::testing::Test {
protected:
    void expectRefused(const std::string& value) {
        IniFile ini(files, kPath);
        try {
            ini.writeString("S", "K", value);
            ADD_FAILURE() << "the write went through";
        } catch (const IniWriteError& error) {
            EXPECT_STREQ(error.what(), "Unable to write to /app/settings.ini");
            EXPECT_FALSE(error.reason().empty());
        }
        EXPECT_EQ(files.replaces, 0);
    }

    FakeFileSystem files;
};

TEST_F(IniRefusal, ReadOnlyFileRefusesChangedAndUnchangedValues) {
    files.files[kPath] = "[S]\r\nK=v\r\n";
    files.readOnly.insert(kPath);
    expectRefused("w");
    expectRefused("v");
    EXPECT_EQ(files.files[kPath], "[S]\r\nK=v\r\n");
}

TEST_F(IniRefusal, ReadOnlyDirectoryRefusesTheFirstWrite) {
    files.directoryReadOnly = true;
    expectRefused("v");
    EXPECT_FALSE(files.exists(kPath));
}

TEST_F(IniRefusal, AFileThatCannotBeReadIsNeverCutDown) {
    files.files[kPath] = "[S]\r\nA=1\r\n";
    files.unreadable.insert(kPath);
    expectRefused("v");
    files.unreadable.clear();
    files.files[kPath] += std::string(IniFile::kMaxFileSize, ';');
    expectRefused("v");
}

TEST(IniNames, NamesThatWouldBreakTheFileAreRejected) {
    FakeFileSystem files;
    IniFile ini(files, kPath);
    for (const std::string& bad : {""s, "  "s, "a\nb"s, "a\rb"s, "a\0b"s}) {
        EXPECT_THROW(ini.writeString(bad, "K", "v"), std::invalid_argument) << bad;
        EXPECT_THROW(ini.writeString("S", bad, "v"), std::invalid_argument) << bad;
    }
    EXPECT_THROW(ini.writeString("S]", "K", "v"), std::invalid_argument);
    EXPECT_THROW(ini.writeString("S", "K=", "v"), std::invalid_argument);
    EXPECT_THROW(ini.writeString("S", "[K", "v"), std::invalid_argument);
    EXPECT_EQ(files.replaces, 0);
}

// What a write of `value` must read back as: blanks and one pair of quotes off, the cut.
std::string expectedRead(std::string value) {
    value = value.substr(0, value.find_first_of("\r\n\0"s));
    const auto first = value.find_first_not_of(" \t\v\f\x1a");
    value = first == std::string::npos ? "" : value.substr(first);
    while (!value.empty() && std::string(" \t\v\f\x1a").find(value.back()) != std::string::npos)
        value.pop_back();
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
    return value.substr(0, IniFile::kMaxValueLength);
}

TEST(IniGarbage, WritesIntoRandomBytesReadBackAndDisturbNothingWritten) {
    std::mt19937 random(20240601);
    const std::string alphabet = "[]=;\"' \t\r\n\0\x1a\xFF\xFE\xEF\xBB\xBFSKsk01"s;
    auto randomText = [&](std::size_t length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        return text;
    };
    const char* sections[] = {"S", "Settings", "checkboxes", "s"};
    const char* keys[] = {"K", "Alert", "k", "Hour"};
    for (int round = 0; round < 300; ++round) {
        FakeFileSystem files;
        files.files[kPath] = randomText(random() % 200);
        const bool utf16 = files.files[kPath].rfind("\xFF\xFE", 0) == 0 ||
                           files.files[kPath].rfind("\xFE\xFF", 0) == 0;
        std::map<std::pair<std::string, std::string>, std::string> written;
        for (int step = 0; step < 8; ++step) {
            const std::string section = sections[random() % 4];
            const std::string key = keys[random() % 4];
            // UTF-16 files hold text; keep to ASCII there so the bytes come back alike.
            std::string value = randomText(random() % 12);
            if (utf16)
                value = std::to_string(random());
            IniFile(files, kPath).writeString(section, key, value);
            std::string lowerSection = section, lowerKey = key;
            for (auto* name : {&lowerSection, &lowerKey})
                for (char& c : *name)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            written[{lowerSection, lowerKey}] = expectedRead(value);
            IniFile check(files, kPath);
            for (const auto& [where, expected] : written)
                ASSERT_EQ(check.readString(where.first, where.second), expected)
                    << "round " << round << " step " << step;
        }
    }
}

} // namespace
} // namespace kelvane::testing
