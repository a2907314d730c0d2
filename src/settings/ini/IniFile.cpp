#include "IniFile.h"

#include "FileSystemPort.h"
#include "IniValue.h"
#include "Utf16Text.h"

#include <stdexcept>

namespace kelvane {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n' || c == '\x1a';
}

bool isBreak(char c) {
    return c == '\r' || c == '\n';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The Windows calls see names and values as C strings.
std::string_view untilNul(std::string_view text) {
    const auto nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    return true;
}

// One physical line: [begin, end) is its text, `next` the start of the following line.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t next = 0;
};

Line lineAt(std::string_view text, std::size_t begin) {
    Line line;
    line.begin = begin;
    const auto brk = text.find_first_of("\r\n", begin);
    if (brk == std::string_view::npos) {
        line.end = line.next = text.size();
        return line;
    }
    line.end = brk;
    line.next = brk + 1;
    if (text[brk] == '\r' && line.next < text.size() && text[line.next] == '\n')
        ++line.next;
    return line;
}

enum class LineKind { Blank, Section, Entry };

struct ParsedLine {
    LineKind kind = LineKind::Blank;
    std::string_view name;   // compared part of the section or key name
    std::size_t nameEnd = 0; // offset just after the trimmed key name
    bool hasValue = false;   // the entry has an "="
    std::string_view value;  // trimmed, up to a NUL
};

ParsedLine parse(std::string_view text, const Line& line) {
    ParsedLine parsed;
    std::size_t s = line.begin;
    std::size_t e = line.end;
    while (s < e && isBlank(text[s]))
        ++s;
    while (e > s && isBlank(text[e - 1]))
        --e;
    if (s == e)
        return parsed;
    const std::string_view content = text.substr(s, e - s);
    if (content.front() == '[') {
        const auto close = content.rfind(']');
        if (close != std::string_view::npos && close > 0) {
            parsed.kind = LineKind::Section;
            // "[ Settings ]" names Settings, as the Windows calls read it: a hand-edited
            // header must not hide its section or make the next write add a second one.
            parsed.name = trimmed(untilNul(content.substr(1, close - 1)));
            return parsed;
        }
    }
    parsed.kind = LineKind::Entry;
    const auto eq = content.find('=');
    std::string_view name = content;
    if (eq != std::string_view::npos) {
        name = content.substr(0, eq);
        while (!name.empty() && isBlank(name.back()))
            name.remove_suffix(1);
        std::string_view value = content.substr(eq + 1);
        while (!value.empty() && isBlank(value.front()))
            value.remove_prefix(1);
        parsed.hasValue = true;
        parsed.value = untilNul(value);
    }
    parsed.nameEnd = s + name.size();
    parsed.name = untilNul(name);
    return parsed;
}

// Where a section and a key are, or where they would go.
struct Location {
    bool sectionFound = false;
    std::size_t insertAt = 0;      // after the last non-blank line of the section
    bool insertNeedsBreak = false; // that line ends the file without a line break
    bool keyFound = false;
    std::size_t keyNameEnd = 0; // the value part of the key's line is
    std::size_t keyLineEnd = 0; // [keyNameEnd, keyLineEnd)
    bool keyHasValue = false;
    std::string_view value;
};

Location locate(std::string_view text, std::string_view section, std::string_view key) {
    Location where;
    bool inSection = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const Line line = lineAt(text, pos);
        pos = line.next;
        const ParsedLine parsed = parse(text, line);
        if (parsed.kind == LineKind::Section) {
            // Only the first section of a name counts.
            if (inSection)
                break;
            if (!parsed.name.empty() && sameName(parsed.name, section)) {
                inSection = true;
                where.sectionFound = true;
                where.insertAt = line.next;
                where.insertNeedsBreak = line.next == line.end;
            }
            continue;
        }
        if (!inSection || parsed.kind == LineKind::Blank)
            continue;
        where.insertAt = line.next;
        where.insertNeedsBreak = line.next == line.end;
        if (!parsed.name.empty() && sameName(parsed.name, key)) {
            where.keyFound = true;
            where.keyNameEnd = parsed.nameEnd;
            where.keyLineEnd = line.end;
            where.keyHasValue = parsed.hasValue;
            where.value = parsed.value;
            break;
        }
    }
    return where;
}

std::string_view lineEndingOf(std::string_view text) {
    const auto brk = text.find_first_of("\r\n");
    if (brk == std::string_view::npos)
        return "\r\n";
    if (text[brk] == '\n')
        return "\n";
    if (brk + 1 < text.size() && text[brk + 1] == '\n')
        return "\r\n";
    return "\r";
}

// What a read hands back: quotes off, then the length cut.
std::string delivered(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.size() > IniFile::kMaxValueLength)
        value = value.substr(0, IniFile::kMaxValueLength);
    return std::string(value);
}

std::string_view checkedName(std::string_view name, bool isSection) {
    name = trimmed(name);
    const bool bad =
        name.empty() || name.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
    if (bad || (isSection && name.find(']') != std::string_view::npos) ||
        (!isSection && (name.find('=') != std::string_view::npos || name.front() == '[')))
        throw std::invalid_argument("not a settings name: " + std::string(name));
    return name;
}

constexpr std::string_view kBomLE = "\xFF\xFE";
constexpr std::string_view kBomBE = "\xFE\xFF";

} // namespace

IniFile::IniFile(FileSystemPort& files, std::string path)
    : m_files(files)
    , m_path(std::move(path)) {}

void IniFile::load() {
    if (m_loaded)
        return;
    m_loaded = true;
    FileSystemPort::ReadResult read = m_files.readFile(m_path, kMaxFileSize);
    if (read.status == FileSystemPort::ReadStatus::Missing)
        return;
    if (read.status != FileSystemPort::ReadStatus::Ok) {
        m_readable = false;
        return;
    }
    const std::string_view bytes = read.bytes;
    if (bytes.substr(0, 2) == kBomLE) {
        m_encoding = Encoding::Utf16LE;
        m_text = utf16_to_utf8(bytes.substr(2), false);
    } else if (bytes.substr(0, 2) == kBomBE) {
        m_encoding = Encoding::Utf16BE;
        m_text = utf16_to_utf8(bytes.substr(2), true);
    } else {
        m_text = std::move(read.bytes);
    }
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) {
    load();
    const std::string_view sectionName = untilNul(trimmed(section));
    const std::string_view keyName = untilNul(trimmed(key));
    if (!sectionName.empty() && !keyName.empty()) {
        const Location where = locate(m_text, sectionName, keyName);
        if (where.keyFound && where.keyHasValue)
            return delivered(where.value);
    }
    defaultValue = untilNul(defaultValue);
    while (!defaultValue.empty() && isBlank(defaultValue.back()))
        defaultValue.remove_suffix(1);
    return delivered(defaultValue);
}

std::int32_t IniFile::readInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) {
    return parseIniInteger(readString(section, key)).value_or(defaultValue);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool defaultValue) {
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string_view sectionName = checkedName(section, true);
    const std::string_view keyName = checkedName(key, false);
    value = value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));

    load();
    if (!m_readable)
        throw IniWriteError(m_path, "the file cannot be read");

    const Location where = locate(m_text, sectionName, keyName);
    const std::string_view eol = lineEndingOf(m_text);
    std::string text;
    text.reserve(m_text.size() + sectionName.size() + keyName.size() + value.size() + 8);
    if (where.keyFound) {
        text.append(m_text, 0, where.keyNameEnd);
        text += '=';
        text += value;
        text.append(m_text, where.keyLineEnd, std::string::npos);
    } else if (where.sectionFound) {
        text.append(m_text, 0, where.insertAt);
        if (where.insertNeedsBreak)
            text += eol;
        text += keyName;
        text += '=';
        text += value;
        text += eol;
        text.append(m_text, where.insertAt, std::string::npos);
    } else {
        text = m_text;
        if (!text.empty() && !isBreak(text.back()))
            text += eol;
        text += '[';
        text += sectionName;
        text += ']';
        text += eol;
        text += keyName;
        text += '=';
        text += value;
        text += eol;
    }

    if (text == m_text) {
        // Nothing to change on disk, but a read-only file still refuses the write.
        const std::string reason = m_files.checkReplace(m_path);
        if (!reason.empty())
            throw IniWriteError(m_path, reason);
        return;
    }
    std::string bytes;
    if (m_encoding == Encoding::Bytes) {
        bytes = text;
    } else {
        const bool bigEndian = m_encoding == Encoding::Utf16BE;
        bytes = bigEndian ? kBomBE : kBomLE;
        bytes += utf8_to_utf16(text, bigEndian);
    }
    const std::string reason = m_files.replaceFile(m_path, bytes);
    if (!reason.empty())
        throw IniWriteError(m_path, reason);
    m_text = std::move(text);
}

void IniFile::writeInteger(std::string_view section, std::string_view key, std::int32_t value) {
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
    writeString(section, key, iniBoolText(value));
}

} // namespace kelvane
