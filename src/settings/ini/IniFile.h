#pragma once

#include "IniWriteError.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

class FileSystemPort;

// One settings object: reads and writes entries of one INI file the way the Windows
// private-profile calls (GetPrivateProfileStringA / WritePrivateProfileStringA, as
// TIniFile uses them) do. Open one per operation and let it go; it keeps the file's
// text between its own calls and no longer.
//
// Format
// - 8-bit text, moved as bytes. A line ends at LF, CR or CR LF. Blanks are space, tab,
//   VT, FF and ^Z (the DOS end-of-file mark).
// - A line whose first non-blank character is "[" and that holds a "]" after it starts a
//   section named by the text between the "[" and the last "]" of the line, blanks
//   around it trimmed. A "[" line without "]" is an ordinary line.
// - Any other non-blank line is an entry: the name is the text before the first "=",
//   trimmed; the value the text after it, trimmed. A line without "=" is an entry without
//   a value: reads of it give the default, a write gives it one. Lines before the first
//   section belong to no section and are never read.
// - Section and key names are matched without regard to ASCII letter case; the caller's
//   names are trimmed first.
//
// Reading
// - A missing file, section, key or value gives the caller's default (with its trailing
//   blanks removed). A file that exists but cannot be read, or is larger than
//   kMaxFileSize, reads as empty.
// - One pair of enclosing double or single quotes is removed; then the value is cut to
//   kMaxValueLength bytes.
//
// Writing
// - An existing key gets its new value in place ("Name=value"; the file's spelling of
//   the name and everything else in the file stay as they were). A missing key is added
//   after the last non-blank line of its section; a missing section is added at the end
//   of the file; a missing file is created. New lines take the file's first line ending
//   (CR LF for a new file).
// - Each write replaces the file atomically before it returns (a crash leaves the old or
//   the new file, whole), and keeps the file's mode. A write that the file system would
//   refuse (a read-only file, a directory where no file may be created) throws
//   IniWriteError and changes nothing; so does any write to a file that exists but cannot
//   be read (it would otherwise be cut down to one entry). A write of the value already
//   stored is checked the same way but leaves the file alone.
// - A value is written up to its first CR, LF or NUL: one write never makes more than
//   one entry.
// - Names must be non-empty after trimming and hold no CR, LF or NUL; a key name holds
//   no "=" and does not start with "["; a section name holds no "]". Other names throw
//   std::invalid_argument (they are the program's own constants).
//
// Hostile files, decided as the Windows calls do
// - NUL bytes end the name or value they fall in; the rest of that line is kept in the
//   file but never read.
// - Duplicate sections: only the first of a name is read and written; later ones are
//   kept untouched. Duplicate keys: the first is read and written.
// - A UTF-16 file (byte-order mark FF FE or FE FF) is read as text and written back as
//   UTF-16 with its mark; its text is UTF-8 on the program's side. A UTF-8 mark is three
//   ordinary bytes: a section header on the first line behind it is not recognised
//   (Wine differs here).
// - Binary garbage is just lines; no line length is limited and no input grows memory
//   beyond a small multiple of kMaxFileSize.
class IniFile final {
public:
    static constexpr std::size_t kMaxValueLength = 2047;
    static constexpr std::size_t kMaxFileSize = std::size_t{16} * 1024 * 1024;

    IniFile(FileSystemPort& files, std::string path);
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const std::string& fileName() const { return m_path; }

    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue = {});
    // The integer read of parseIniInteger(); a text that does not parse gives the default.
    std::int32_t readInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue);
    // readInteger(section, key, defaultValue ? 1 : 0) != 0.
    bool readBool(std::string_view section, std::string_view key, bool defaultValue);

    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, std::int32_t value);
    void writeBool(std::string_view section, std::string_view key, bool value);

private:
    enum class Encoding { Bytes, Utf16LE, Utf16BE };

    void load();

    FileSystemPort& m_files;
    std::string m_path;
    bool m_loaded = false;
    bool m_readable = true; // false: exists but cannot be read; writes are refused
    Encoding m_encoding = Encoding::Bytes;
    std::string m_text; // the file's text (UTF-8 for a UTF-16 file)
};

} // namespace kelvane
