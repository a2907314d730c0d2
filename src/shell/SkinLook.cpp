#include "SkinLook.h"

#include "SkinPackage.h"

#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace kelvane {

namespace {

constexpr const char* kRoleNames[kSkinColourRoleCount] = {"Window",
                                                          "WindowText",
                                                          "Base",
                                                          "AlternateBase",
                                                          "ToolTipBase",
                                                          "ToolTipText",
                                                          "PlaceholderText",
                                                          "Text",
                                                          "Button",
                                                          "ButtonText",
                                                          "BrightText",
                                                          "Light",
                                                          "Midlight",
                                                          "Dark",
                                                          "Mid",
                                                          "Shadow",
                                                          "Highlight",
                                                          "HighlightedText",
                                                          "Link",
                                                          "LinkVisited"};

constexpr std::string_view kBlanks = " \t\r\n\v\f";
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = lower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<int> parseNumber(std::string_view text, int least, int most) {
    text = trimmed(text);
    if (text.empty() || text.size() > 6)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < least || value > most)
        return std::nullopt;
    return value;
}

// One key of skin.ini: its section and name, and what reading a value does (false: bad value,
// with the reason in `why`).
struct Key {
    const char* section;
    const char* name;
    std::function<bool(std::string_view value, SkinLook& look, std::string& why)> read;
};

Key colourKey(const char* section, const char* name, SkinColour SkinFrame::*member) {
    return {section, name, [member](std::string_view value, SkinLook& look, std::string& why) {
                const auto colour = parseSkinColour(value);
                if (!colour)
                    why = "not a colour";
                else
                    look.frame.*member = *colour;
                return colour.has_value();
            }};
}

Key metricKey(const char* name, int SkinFrame::*member, int least, int most) {
    return {"Frame", name,
            [member, least, most](std::string_view value, SkinLook& look, std::string& why) {
                const auto number = parseNumber(value, least, most);
                if (!number)
                    why = "not a number from " + std::to_string(least) + " to " +
                          std::to_string(most);
                else
                    look.frame.*member = *number;
                return number.has_value();
            }};
}

Key fontKey(const char* section, const char* name, SkinFont SkinLook::*member) {
    return {section, name, [member](std::string_view value, SkinLook& look, std::string& why) {
                const auto font = parseSkinFont(value);
                if (!font)
                    why = "not a font";
                else
                    look.*member = *font;
                return font.has_value();
            }};
}

Key paletteKey(const char* section, SkinColourRole role, SkinPalette SkinLook::*member) {
    return {section, kRoleNames[static_cast<std::size_t>(role)],
            [role, member](std::string_view value, SkinLook& look, std::string& why) {
                const auto colour = parseSkinColour(value);
                if (!colour)
                    why = "not a colour";
                else
                    (look.*member)[static_cast<std::size_t>(role)] = *colour;
                return colour.has_value();
            }};
}

Key pictureKey(const char* name, SkinPicture which, const SkinPackage& package) {
    return {"Frame", name,
            [which, &package](std::string_view value, SkinLook& look, std::string& why) {
                const std::string* bytes = package.find(trimmed(value));
                if (!bytes)
                    why = "no such picture in the skin";
                else if (bytes->compare(0, kPngSignature.size(), kPngSignature) != 0)
                    why = "not a PNG picture";
                else
                    look.pictures[static_cast<std::size_t>(which)] = *bytes;
                return why.empty();
            }};
}

std::vector<Key> skinKeys(const SkinPackage& package) {
    std::vector<Key> keys;
    keys.push_back({"Skin", "Name", [](std::string_view value, SkinLook& look, std::string&) {
                        look.name = std::string(trimmed(value));
                        return true;
                    }});
    keys.push_back({"Skin", "Author", [](std::string_view, SkinLook&, std::string&) {
                        return true; // for people reading the source
                    }});

    keys.push_back(metricKey("CaptionHeight", &SkinFrame::captionHeight, 14, 48));
    keys.push_back(metricKey("BorderWidth", &SkinFrame::borderWidth, 0, 12));
    keys.push_back(metricKey("ButtonWidth", &SkinFrame::buttonWidth, 8, 48));
    keys.push_back(metricKey("ButtonHeight", &SkinFrame::buttonHeight, 8, 48));
    keys.push_back(metricKey("ButtonSpacing", &SkinFrame::buttonSpacing, 0, 12));
    const std::pair<const char*, SkinColour SkinFrame::*> colours[] = {
        {"CaptionTop", &SkinFrame::captionTop},
        {"CaptionBottom", &SkinFrame::captionBottom},
        {"CaptionTopInactive", &SkinFrame::captionTopInactive},
        {"CaptionBottomInactive", &SkinFrame::captionBottomInactive},
        {"CaptionText", &SkinFrame::captionText},
        {"CaptionTextInactive", &SkinFrame::captionTextInactive},
        {"BorderFace", &SkinFrame::borderFace},
        {"BorderLight", &SkinFrame::borderLight},
        {"BorderDark", &SkinFrame::borderDark},
        {"ButtonFace", &SkinFrame::buttonFace},
        {"ButtonHover", &SkinFrame::buttonHover},
        {"ButtonPressed", &SkinFrame::buttonPressed},
        {"ButtonOutline", &SkinFrame::buttonOutline},
        {"ButtonGlyph", &SkinFrame::buttonGlyph},
    };
    for (const auto& [name, member] : colours)
        keys.push_back(colourKey("Frame", name, member));
    keys.push_back(
        {"Frame", "CaptionFont", [](std::string_view value, SkinLook& look, std::string& why) {
             const auto font = parseSkinFont(value);
             if (!font)
                 why = "not a font";
             else
                 look.frame.captionFont = *font;
             return font.has_value();
         }});
    keys.push_back(pictureKey("CaptionPicture", SkinPicture::Caption, package));
    keys.push_back(pictureKey("CaptionPictureInactive", SkinPicture::CaptionInactive, package));
    keys.push_back(pictureKey("ButtonPicture", SkinPicture::Button, package));
    keys.push_back(pictureKey("ButtonPictureHover", SkinPicture::ButtonHover, package));
    keys.push_back(pictureKey("ButtonPicturePressed", SkinPicture::ButtonPressed, package));

    for (std::size_t i = 0; i < kSkinColourRoleCount; ++i) {
        const auto role = static_cast<SkinColourRole>(i);
        keys.push_back(paletteKey("Palette", role, &SkinLook::palette));
        keys.push_back(paletteKey("DisabledPalette", role, &SkinLook::disabledPalette));
    }

    keys.push_back(fontKey("Fonts", "Window", &SkinLook::windowFont));
    keys.push_back(fontKey("Fonts", "Menu", &SkinLook::menuFont));
    keys.push_back(fontKey("Fonts", "Message", &SkinLook::messageFont));
    keys.push_back(fontKey("Fonts", "Alert", &SkinLook::alertFont));

    keys.push_back(
        {"Controls", "FaderText", [](std::string_view value, SkinLook& look, std::string& why) {
             const auto colour = parseSkinColour(value);
             if (!colour)
                 why = "not a colour";
             else
                 look.faderText = *colour;
             return colour.has_value();
         }});
    return keys;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = lower(c);
    return out;
}

void readDescription(std::string_view text, const SkinPackage& package, SkinLook& look,
                     std::vector<std::string>* problems) {
    const auto report = [problems](const std::string& line) {
        if (problems)
            problems->push_back(line);
    };
    const std::vector<Key> keys = skinKeys(package);
    // By "section\nkey" in lower case: a file of many lines is read in time linear in its size.
    std::unordered_map<std::string, const Key*> byName;
    std::unordered_set<std::string> sections;
    for (const Key& key : keys) {
        byName.emplace(lowered(key.section) + '\n' + lowered(key.name), &key);
        sections.insert(lowered(key.section));
    }
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::string section;
    std::string sectionPrefix; // "section\n", lower case
    bool knownSection = false;
    while (!text.empty()) {
        const auto end = text.find_first_of("\r\n");
        std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            section = std::string(trimmed(line.substr(1, line.size() - 2)));
            sectionPrefix = lowered(section) + '\n';
            knownSection = sections.count(lowered(section)) != 0;
            if (!knownSection)
                report("[" + section + "]: unknown section");
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            report("[" + section + "] " + std::string(line) + ": not a key=value line");
            continue;
        }
        const std::string_view name = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (!knownSection)
            continue;
        const auto found = byName.find(sectionPrefix + lowered(name));
        const auto where = [&] {
            return "[" + section + "] " + std::string(name) + "=" + std::string(value);
        };
        if (found == byName.end()) {
            if (problems)
                report(where() + ": unknown key");
            continue;
        }
        // A reader changes the look only for a good value: a bad one leaves the base's.
        std::string why;
        if (!found->second->read(value, look, why) && problems)
            report(where() + ": " + why);
    }
}

} // namespace

const char* skinColourRoleName(SkinColourRole role) {
    const auto index = static_cast<std::size_t>(role);
    return index < kSkinColourRoleCount ? kRoleNames[index] : "";
}

std::optional<SkinColour> parseSkinColour(std::string_view text) {
    text = trimmed(text);
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#')
        return std::nullopt;
    std::uint8_t parts[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = hexDigit(text[i + 1]);
        const int low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        parts[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return SkinColour{parts[0], parts[1], parts[2], parts[3]};
}

std::string formatSkinColour(const SkinColour& colour) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text = "#";
    for (const std::uint8_t part : {colour.red, colour.green, colour.blue, colour.alpha}) {
        text += kHex[part >> 4];
        text += kHex[part & 0xF];
    }
    if (colour.alpha == 255)
        text.resize(7);
    return text;
}

std::optional<SkinFont> parseSkinFont(std::string_view text) {
    SkinFont font;
    bool sized = false;
    std::size_t part = 0;
    for (;;) {
        const auto comma = text.find(',');
        const std::string_view piece = trimmed(text.substr(0, comma));
        if (part++ == 0) {
            if (piece.empty() || piece.size() > 64)
                return std::nullopt;
            font.family = std::string(piece);
        } else if (sameName(piece, "bold")) {
            font.bold = true;
        } else if (sameName(piece, "italic")) {
            font.italic = true;
        } else if (piece.size() > 2 && !sized &&
                   (sameName(piece.substr(piece.size() - 2), "px") ||
                    sameName(piece.substr(piece.size() - 2), "pt"))) {
            const auto size = parseNumber(piece.substr(0, piece.size() - 2), 1, 200);
            if (!size)
                return std::nullopt;
            font.size = *size;
            font.inPixels = sameName(piece.substr(piece.size() - 2), "px");
            sized = true;
        } else {
            return std::nullopt;
        }
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    if (!sized)
        return std::nullopt;
    return font;
}

std::optional<SkinLook> readSkinLook(const SkinPackage& package, const SkinLook& base,
                                     std::vector<std::string>* problems) {
    const std::string* description = package.find(kSkinDescriptionEntry);
    if (!description)
        return std::nullopt;
    SkinLook look = base;
    // The name is the skin's own, never the base's.
    look.name.clear();
    readDescription(*description, package, look, problems);
    if (const std::string* sheet = package.find(kSkinStyleSheetEntry))
        look.styleSheet = *sheet;
    return look;
}

SkinFileContents readSkinFile(std::string_view file, const SkinLook& base) {
    SkinFileContents contents;
    std::string bytes;
    contents.status = SkinContainer::unpack(file, bytes);
    if (contents.status != SkinFileStatus::Ok)
        return contents;
    const std::optional<SkinPackage> package = SkinPackage::parse(bytes);
    std::optional<SkinLook> look = package ? readSkinLook(*package, base) : std::nullopt;
    if (!look) {
        contents.status = SkinFileStatus::NotASkin;
        return contents;
    }
    contents.look = std::move(*look);
    return contents;
}

std::string skinLoadMessage(SkinFileStatus status, const std::string& path,
                            const std::string& reason) {
    const std::string quoted = "\"" + path + "\"";
    switch (status) {
    case SkinFileStatus::Ok:
        break;
    case SkinFileStatus::CannotOpen:
        return "Cannot open the skin file " + quoted + ": " + reason;
    case SkinFileStatus::ShorterThanLength:
        return "The skin file " + quoted + " ends before the length its header states";
    case SkinFileStatus::NotASkin:
        return quoted + " is not a skin file";
    }
    return {};
}

} // namespace kelvane
