#pragma once

#include "Look.h"
#include "SkinLoader.h"

#include <functional>
#include <optional>
#include <string>

namespace kelvane::win32 {

// The settings load's skin engine on Windows: reads a skin file into a SkinLook (its colours,
// fonts and frame pictures) and makes it the look of every window. The reader is the skin
// format's; without one every skin is refused and the built-in look stays, as the settings
// load expects of a skin that cannot be loaded.
class SkinApplier final : public SkinLoader {
public:
    using Reader = std::function<std::optional<SkinLook>(const std::string& path)>;

    SkinApplier(Look& look, std::function<void()> lookChanged)
        : m_look(look)
        , m_lookChanged(std::move(lookChanged)) {}

    void setReader(Reader reader) { m_reader = std::move(reader); }

    bool loadCompressedSkin(const std::string& path) override {
        if (!m_reader)
            return false;
        const std::optional<SkinLook> skin = m_reader(path);
        if (!skin)
            return false;
        m_look.apply(*skin);
        if (m_lookChanged)
            m_lookChanged();
        return true;
    }

private:
    Look& m_look;
    std::function<void()> m_lookChanged;
    Reader m_reader;
};

} // namespace kelvane::win32
