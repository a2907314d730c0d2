#pragma once

#include "SkinStyle.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <optional>

namespace kelvane {

struct SkinColour;
struct SkinFont;
struct SkinLook;

QColor toQColor(const SkinColour& colour);
// The font a skin names; only the family, size, weight and slant are set, the rest inherits.
QFont toQFont(const SkinFont& font);

// A skin as the Qt windows take it: the frame's style with its pictures decoded, the palette
// (only the roles the skin sets are resolved, so the others keep what a window had), the
// fonts it sets, the text faders' colour and the style sheet.
struct QtSkin {
    QString name;
    SkinStyle frame;
    QPalette palette;
    std::optional<QFont> windowFont;
    std::optional<QFont> menuFont;
    std::optional<QFont> messageFont;
    std::optional<QFont> alertFont;
    std::optional<QColor> faderText;
    QString styleSheet;

    // `fallback` gives a picture that does not decode (nullptr: drawn from the colours).
    static QtSkin fromLook(const SkinLook& look, const QtSkin* fallback);
};

} // namespace kelvane
