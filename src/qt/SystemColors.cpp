#include "SystemColors.h"

#include "ColorNames.h"

namespace kelvane {

namespace {

// GetSysColor's indices, mapped to the palette role that plays the same part.
QColor systemColour(unsigned index, const QPalette& p) {
    using R = QPalette::ColorRole;
    const auto role = [&](R r) { return p.color(QPalette::Active, r); };
    const auto inactive = [&](R r) { return p.color(QPalette::Inactive, r); };
    switch (index) {
    case 0:  // scroll bar
    case 15: // button face
        return role(R::Button);
    case 1:  // desktop
    case 12: // application workspace
        return role(R::Dark);
    case 2:  // active caption
    case 10: // active border
    case 13: // highlight
    case 26: // hot light
    case 27: // gradient active caption
    case 29: // menu highlight
        return role(R::Highlight);
    case 3:  // inactive caption
    case 11: // inactive border
    case 28: // gradient inactive caption
        return inactive(R::Highlight);
    case 4:  // menu
    case 30: // menu bar
        return role(R::Window);
    case 5: // window
        return role(R::Base);
    case 6:  // window frame
    case 21: // 3D dark shadow
        return role(R::Shadow);
    case 7: // menu text
    case 8: // window text
        return role(R::WindowText);
    case 9:  // caption text
    case 14: // highlight text
        return role(R::HighlightedText);
    case 16: // button shadow
        return role(R::Dark);
    case 17: // grey text
        return p.color(QPalette::Disabled, R::WindowText);
    case 18: // button text
        return role(R::ButtonText);
    case 19: // inactive caption text
        return inactive(R::HighlightedText);
    case 20: // button highlight
        return role(R::Light);
    case 22: // 3D light
        return role(R::Midlight);
    case 23: // tooltip text
        return role(R::ToolTipText);
    case 24: // tooltip background
        return role(R::ToolTipBase);
    default:
        return role(R::WindowText);
    }
}

} // namespace

QColor toQColor(ColorValue value, const QPalette& palette) {
    if (value == kClNone)
        return Qt::transparent;
    if (value == kClDefault)
        return palette.color(QPalette::WindowText);
    if ((value >> 24) == 0xFFu)
        return systemColour(value & 0xFFu, palette);
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}

} // namespace kelvane
