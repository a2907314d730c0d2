#include "SkinStyle.h"

#include "QtSkin.h"
#include "SkinLook.h"

namespace kelvane {

SkinStyle SkinStyle::fromFrame(const SkinFrame& frame) {
    SkinStyle style;
    style.captionHeight = frame.captionHeight;
    style.borderWidth = frame.borderWidth;
    style.buttonWidth = frame.buttonWidth;
    style.buttonHeight = frame.buttonHeight;
    style.buttonSpacing = frame.buttonSpacing;
    style.captionTop = toQColor(frame.captionTop);
    style.captionBottom = toQColor(frame.captionBottom);
    style.captionTopInactive = toQColor(frame.captionTopInactive);
    style.captionBottomInactive = toQColor(frame.captionBottomInactive);
    style.captionText = toQColor(frame.captionText);
    style.captionTextInactive = toQColor(frame.captionTextInactive);
    style.captionFont = toQFont(frame.captionFont);
    style.borderFace = toQColor(frame.borderFace);
    style.borderLight = toQColor(frame.borderLight);
    style.borderDark = toQColor(frame.borderDark);
    style.buttonFace = toQColor(frame.buttonFace);
    style.buttonHover = toQColor(frame.buttonHover);
    style.buttonPressed = toQColor(frame.buttonPressed);
    style.buttonOutline = toQColor(frame.buttonOutline);
    style.buttonGlyph = toQColor(frame.buttonGlyph);
    return style;
}

SkinStyle SkinStyle::builtIn() {
    return fromFrame(SkinFrame{});
}

} // namespace kelvane
