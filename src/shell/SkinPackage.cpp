#include "SkinPackage.h"

#include <cstdint>

namespace kelvane {

namespace {

constexpr std::string_view kMagic = "KSKN";

// Reads from the front of `bytes`, refusing to run past its end.
class Reader {
public:
    explicit Reader(std::string_view bytes)
        : m_rest(bytes) {}

    bool take(std::size_t count, std::string_view& out) {
        if (m_rest.size() < count)
            return false;
        out = m_rest.substr(0, count);
        m_rest.remove_prefix(count);
        return true;
    }
    bool number(std::size_t width, std::uint32_t& value) {
        std::string_view bytes;
        if (!take(width, bytes))
            return false;
        value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value |= std::uint32_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
        return true;
    }
    bool atEnd() const { return m_rest.empty(); }

private:
    std::string_view m_rest;
};

void appendNumber(std::string& out, std::uint32_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

} // namespace

bool SkinPackage::isValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength || name.front() == '.')
        return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

std::optional<SkinPackage> SkinPackage::parse(std::string_view bytes) {
    Reader in(bytes);
    std::string_view magic;
    std::uint32_t count = 0;
    if (!in.take(kMagic.size(), magic) || magic != kMagic || !in.number(4, count) ||
        count > kMaxEntries)
        return std::nullopt;
    SkinPackage package;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t nameLength = 0;
        std::uint32_t size = 0;
        std::string_view name;
        std::string_view data;
        if (!in.number(1, nameLength) || !in.take(nameLength, name) || !in.number(4, size) ||
            !in.take(size, data) || !package.add(std::string(name), std::string(data)))
            return std::nullopt;
    }
    if (!in.atEnd())
        return std::nullopt;
    return package;
}

std::string SkinPackage::serialise() const {
    std::string out(kMagic);
    appendNumber(out, static_cast<std::uint32_t>(m_entries.size()), 4);
    for (const auto& [name, bytes] : m_entries) {
        appendNumber(out, static_cast<std::uint32_t>(name.size()), 1);
        out += name;
        appendNumber(out, static_cast<std::uint32_t>(bytes.size()), 4);
        out += bytes;
    }
    return out;
}

bool SkinPackage::add(std::string name, std::string bytes) {
    if (!isValidName(name) || m_entries.size() >= kMaxEntries || m_entries.count(name) != 0)
        return false;
    m_entries.emplace(std::move(name), std::move(bytes));
    return true;
}

const std::string* SkinPackage::find(std::string_view name) const {
    const auto found = m_entries.find(name);
    return found == m_entries.end() ? nullptr : &found->second;
}

} // namespace kelvane
