// The INI parser on arbitrary file contents: reads of every name the program uses and of
// names taken from the input must neither crash nor break the read rules.
#include "ColorNames.h"
#include "FakeFileSystem.h"
#include "IniFile.h"
#include "IniValue.h"
#include "Utf16Text.h"

#include <cstdlib>
#include <string>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

const char* const kNames[][2] = {
    {"Settings", "Alert"},
    {"Settings", "AlertWav"},
    {"settings", "CompressedSkinDir"},
    {"CheckBoxes", "WarnMe"},
    {"Checkboxes", "Action"},
    {"StartUp", "AutoStart"},
    {"Pos", "Width"},
    {"TimeUsed", "Hour"},
    {"Font", "Color"},
    {"Font", "Depth"},
    {"S", "K"},
    {"", "K"},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    kelvane::testing::FakeFileSystem files;
    files.files["f.ini"] = bytes;
    kelvane::IniFile ini(files, "f.ini");
    for (const auto& name : kNames) {
        const std::string value = ini.readString(name[0], name[1], "dflt");
        check(value.size() <= kelvane::IniFile::kMaxValueLength);
        const auto number = kelvane::parseIniInteger(value);
        check(ini.readInteger(name[0], name[1], 12345) == number.value_or(12345) ||
              (!number && value == "dflt"));
        kelvane::parseColourText(value);
    }
    // Names out of the input itself: the first line's text as a section, the second as a key.
    const auto firstBreak = bytes.find('\n');
    const std::string section = bytes.substr(0, std::min<std::size_t>(firstBreak, 64));
    const std::string key = firstBreak == std::string::npos ? "" : bytes.substr(firstBreak + 1, 64);
    check(ini.readString(section, key).size() <= kelvane::IniFile::kMaxValueLength);

    // The UTF-16 round trip is exact for whatever the decoder gives.
    const std::string text = kelvane::utf16_to_utf8(bytes, size % 2 == 0);
    check(kelvane::utf16_to_utf8(kelvane::utf8_to_utf16(text, false), false) == text);
    return 0;
}
