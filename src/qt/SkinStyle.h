#pragma once

#include "FrameGeometry.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>

namespace kelvane {

struct SkinFrame;

// The look of the skinned frame in one place: colours, fonts, metrics and pictures. The frame
// draws only through this object, so a skin engine can restyle it by handing over another one.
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

    // Pictures in place of the drawn faces, stretched to fit; null ones are drawn from the
    // colours. Without an inactive caption picture the active one serves; without a hover or
    // pressed picture the button picture serves. The glyphs are drawn on top.
    QPixmap captionPicture;
    QPixmap captionPictureInactive;
    QPixmap buttonPicture;
    QPixmap buttonPictureHover;
    QPixmap buttonPicturePressed;

    // The arithmetic of a frame with these metrics.
    FrameGeometry geometry() const {
        return FrameGeometry(
            {captionHeight, borderWidth, buttonWidth, buttonHeight, buttonSpacing});
    }

    // The frame's colours, font and metrics as a skin describes them (no pictures).
    static SkinStyle fromFrame(const SkinFrame& frame);
    // The built-in look.
    static SkinStyle builtIn();
};

inline QRect toQRect(const FrameBox& box) {
    return QRect(box.left, box.top, box.width, box.height);
}

inline FrameBox toFrameBox(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

} // namespace kelvane
