// Random sequences of writes and reads on an arbitrary starting file, some of them refused:
// every value written reads back by the read rules, no write disturbs another entry, and a
// refused write changes nothing.
#include "FakeFileSystem.h"
#include "IniFile.h"

#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <map>
#include <string>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a';
}

// What a read gives back for a written value: up to a line break or NUL, trimmed, one pair
// of quotes off, cut.
std::string expectedRead(std::string value) {
    value = value.substr(0, value.find_first_of(std::string("\r\n\0", 3)));
    while (!value.empty() && isBlank(value.front()))
        value.erase(value.begin());
    while (!value.empty() && isBlank(value.back()))
        value.pop_back();
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
    return value.substr(0, kelvane::IniFile::kMaxValueLength);
}

std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

const char* const kSections[] = {"Settings", "settings", "CheckBoxes", "Checkboxes",
                                 "Pos",      "S",        "Font"};
const char* const kKeys[] = {"Alert", "AlertWAV", "alertwav", "Action", "K", "Left", "Depth"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    kelvane::testing::FakeFileSystem files;
    files.files["f.ini"] = input.ConsumeRandomLengthString(4096);
    const bool utf16 = files.files["f.ini"].rfind("\xFF\xFE", 0) == 0 ||
                       files.files["f.ini"].rfind("\xFE\xFF", 0) == 0;
    std::map<std::pair<std::string, std::string>, std::string> written;

    while (input.remaining_bytes() > 0) {
        const std::string section = kSections[input.ConsumeIntegralInRange<int>(0, 6)];
        const std::string key = kKeys[input.ConsumeIntegralInRange<int>(0, 6)];
        switch (input.ConsumeIntegralInRange<int>(0, 3)) {
        case 0:
        case 1: {
            std::string value = input.ConsumeRandomLengthString(64);
            if (utf16) // a UTF-16 file holds text: bytes that are not UTF-8 do not come back
                value = std::to_string(value.size()) + "x" + std::to_string(written.size());
            kelvane::IniFile(files, "f.ini").writeString(section, key, value);
            written[{lower(section), lower(key)}] = expectedRead(value);
            break;
        }
        case 2: {
            const std::string before = files.files["f.ini"];
            files.readOnly.insert("f.ini");
            bool refused = false;
            try {
                kelvane::IniFile(files, "f.ini").writeString(section, key, "refused");
            } catch (const kelvane::IniWriteError&) {
                refused = true;
            }
            files.readOnly.clear();
            check(refused && files.files["f.ini"] == before);
            break;
        }
        default: {
            kelvane::IniFile ini(files, "f.ini");
            ini.readInteger(section, key, 0);
            ini.readBool(section, key, true);
            break;
        }
        }
        kelvane::IniFile ini(files, "f.ini");
        for (const auto& [where, expected] : written)
            check(ini.readString(where.first, where.second, "<none>") == expected);
    }
    return 0;
}
