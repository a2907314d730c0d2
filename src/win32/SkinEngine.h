#pragma once

#include "SkinChoice.h"
#include "SkinLoader.h"

#include <functional>
#include <string>

namespace kelvane::win32 {

class Look;

// The one current skin of every window of the Windows program, as the Linux program's skin
// engine holds it: the built-in skin from the start; loading a skin file (read over the
// built-in skin by the skin format's reader) makes it the look of every window at once, and
// the windows are told.
class SkinEngine final : public SkinLoader {
public:
    // The status; on failure a message that names the file and the reason.
    using LoadResult = SkinLoadOutcome;

    SkinEngine(Look& look, std::function<void()> lookChanged)
        : m_look(look)
        , m_lookChanged(std::move(lookChanged)) {}

    // Reads the skin file at `path` (a full name, UTF-8) and, when it is one, makes it
    // current. Otherwise the skin in use stays and `message` says why: it could not be opened
    // (with the system's reason), it ends before its stated length, or it is no skin file.
    LoadResult load(const std::string& path);

    // SkinLoader: true when the skin is current now, false for a file that is no skin;
    // throws std::runtime_error (with load()'s message) for one that cannot be opened or is
    // cut short.
    bool loadCompressedSkin(const std::string& path) override;

private:
    Look& m_look;
    std::function<void()> m_lookChanged;
};

} // namespace kelvane::win32
