#include "XdgAutostart.h"

#include "PosixFileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvane {

namespace {

bool isValidUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        char32_t c = lead;
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0x80) {
            return false;
        }
        if (lead >= 0xF5 || text.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (next & 0x3F);
        }
        const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < minimum[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// The escapes of a desktop entry's string values; applied last, over the Exec quoting.
std::string escapeString(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == ' ' && i == 0)
            out += "\\s";
        else
            out += c;
    }
    return out;
}

// One Exec argument, always in double quotes: inside them '"', '`', '$' and '\' take a
// backslash, and a literal '%' is written "%%" (a field code otherwise).
std::string quoteExecArgument(const std::string& argument) {
    std::string out = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        if (c == '%')
            out += '%';
        out += c;
    }
    return out + "\"";
}

bool makeDirectories(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::string XdgAutostart::directory() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/')
        return std::string(config) + "/autostart";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.config/autostart";
    return {};
}

std::string XdgAutostart::fileNameFor(const std::string& name) {
    std::string file;
    for (const char c : name) {
        const bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        file += safe ? c : '_';
    }
    if (file.empty() || file.front() == '.')
        file.insert(file.begin(), '_');
    return file + ".desktop";
}

std::string XdgAutostart::desktopEntry(const std::string& name, const std::string& executablePath) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           escapeString(name) +
           "\n"
           "Exec=" +
           escapeString(quoteExecArgument(executablePath)) +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

void XdgAutostart::add(const std::string& name, const std::string& executablePath) {
    const std::string dir = directory();
    if (dir.empty() || !makeDirectories(dir))
        return;
    if (!isValidUtf8(executablePath) || !isValidUtf8(name))
        throw std::runtime_error("A desktop entry cannot hold a path that is not UTF-8: " +
                                 executablePath);
    PosixFileSystem files;
    const std::string reason =
        files.replaceFile(dir + "/" + fileNameFor(name), desktopEntry(name, executablePath));
    if (!reason.empty())
        throw std::runtime_error(reason);
}

void XdgAutostart::remove(const std::string& name) {
    const std::string dir = directory();
    if (dir.empty())
        return;
    ::unlink((dir + "/" + fileNameFor(name)).c_str());
}

} // namespace kelvane
