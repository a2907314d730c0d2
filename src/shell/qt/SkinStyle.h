#pragma once

#include <QColor>
#include <QFont>

namespace kelvane {

// The look of the skinned frame in one place: colours, fonts and metrics. The frame draws
// only through this object, so a skin engine can restyle it by handing over another one.
struct SkinStyle {
    // Metrics, in pixels.
    int captionHeight = 22; // the caption bar, inside the top border
    int borderWidth = 3;    // left, right and bottom border; also above the caption
    int buttonWidth = 18;   // caption buttons
    int buttonHeight = 16;
    int buttonSpacing = 2;
    int snapDistance = 10; // dragging snaps to a screen edge this close

    // Caption bar: a vertical gradient, active and inactive.
    QColor captionTop;
    QColor captionBottom;
    QColor captionTopInactive;
    QColor captionBottomInactive;
    QColor captionText;
    QColor captionTextInactive;
    QFont captionFont;

    // Border: face, and the light and dark lines that give it depth.
    QColor borderFace;
    QColor borderLight;
    QColor borderDark;

    // Caption buttons: face in its three states, outline and glyph.
    QColor buttonFace;
    QColor buttonHover;
    QColor buttonPressed;
    QColor buttonOutline;
    QColor buttonGlyph;

    // The built-in look.
    static SkinStyle builtIn();
};

} // namespace kelvane
