#include "XpmToPng.h"

#include <cstdint>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>
#include <zlib.h>

namespace kelvane::skinpack {

namespace {

// The C string literals of the file, in order.
std::vector<std::string> stringLiterals(std::string_view text) {
    std::vector<std::string> strings;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "/*") == 0) {
            const auto end = text.find("*/", i + 2);
            if (end == std::string_view::npos)
                break;
            i = end + 1;
        } else if (text[i] == '"') {
            const auto end = text.find('"', i + 1);
            if (end == std::string_view::npos)
                throw std::runtime_error("an unterminated string");
            strings.emplace_back(text.substr(i + 1, end - i - 1));
            i = end;
        }
    }
    return strings;
}

std::uint32_t parseColour(const std::string& text) {
    if (text == "None" || text == "none")
        return 0;
    if (text.size() != 7 || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        throw std::runtime_error("colour " + text + " is neither #rrggbb nor None");
    const std::uint32_t rgb = static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16));
    return (rgb << 8) | 0xFFu;
}

void appendBigEndian32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFFu));
}

void appendChunk(std::string& png, const char* type, const std::string& data) {
    appendBigEndian32(png, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    appendBigEndian32(
        png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                              static_cast<uInt>(body.size()))));
}

} // namespace

std::string xpmToPng(std::string_view xpm) {
    const std::vector<std::string> strings = stringLiterals(xpm);
    if (strings.empty())
        throw std::runtime_error("no XPM header");
    std::istringstream header(strings[0]);
    int width = 0, height = 0, colours = 0, perPixel = 0;
    if (!(header >> width >> height >> colours >> perPixel) || width <= 0 || height <= 0 ||
        width > 4096 || height > 4096 || colours <= 0 || perPixel < 1 || perPixel > 2)
        throw std::runtime_error("a bad XPM header: " + strings[0]);
    if (strings.size() != static_cast<std::size_t>(1 + colours + height))
        throw std::runtime_error("the XPM holds " + std::to_string(strings.size() - 1) +
                                 " lines after its header, not " +
                                 std::to_string(colours + height));

    std::map<std::string, std::uint32_t> palette;
    for (int i = 1; i <= colours; ++i) {
        const std::string& line = strings[static_cast<std::size_t>(i)];
        std::istringstream rest(line.substr(static_cast<std::size_t>(perPixel)));
        std::string key, value;
        if (line.size() < static_cast<std::size_t>(perPixel) || !(rest >> key >> value) ||
            key != "c")
            throw std::runtime_error("a bad XPM colour line: " + line);
        palette[line.substr(0, static_cast<std::size_t>(perPixel))] = parseColour(value);
    }

    // Every row starts with filter type 0 (none); deflate does the work.
    std::string raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + 4 * static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y) {
        const std::string& row = strings[static_cast<std::size_t>(1 + colours + y)];
        if (row.size() != static_cast<std::size_t>(width * perPixel))
            throw std::runtime_error("XPM row " + std::to_string(y + 1) + " is not " +
                                     std::to_string(width) + " pixels wide");
        raw.push_back('\0');
        for (int x = 0; x < width; ++x) {
            const auto found = palette.find(row.substr(static_cast<std::size_t>(x * perPixel),
                                                       static_cast<std::size_t>(perPixel)));
            if (found == palette.end())
                throw std::runtime_error("XPM row " + std::to_string(y + 1) +
                                         " uses a colour it does not define");
            appendBigEndian32(raw, found->second);
        }
    }

    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string idat(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(idat.data()), &size,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib could not compress the picture");
    idat.resize(size);

    std::string ihdr;
    appendBigEndian32(ihdr, static_cast<std::uint32_t>(width));
    appendBigEndian32(ihdr, static_cast<std::uint32_t>(height));
    ihdr +=
        std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no filter, no interlace

    std::string png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", ihdr);
    appendChunk(png, "IDAT", idat);
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace kelvane::skinpack
