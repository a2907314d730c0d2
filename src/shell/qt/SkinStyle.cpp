#include "SkinStyle.h"

namespace kelvane {

SkinStyle SkinStyle::builtIn() {
    SkinStyle style;
    style.captionTop = QColor(58, 110, 165);
    style.captionBottom = QColor(30, 66, 120);
    style.captionTopInactive = QColor(150, 166, 186);
    style.captionBottomInactive = QColor(118, 134, 156);
    style.captionText = QColor(255, 255, 255);
    style.captionTextInactive = QColor(228, 232, 238);
    style.captionFont = QFont(QStringLiteral("DejaVu Sans"));
    style.captionFont.setPixelSize(12);
    style.captionFont.setBold(true);

    style.borderFace = QColor(40, 80, 136);
    style.borderLight = QColor(104, 150, 204);
    style.borderDark = QColor(16, 36, 70);

    style.buttonFace = QColor(255, 255, 255, 36);
    style.buttonHover = QColor(255, 255, 255, 84);
    style.buttonPressed = QColor(0, 0, 0, 70);
    style.buttonOutline = QColor(255, 255, 255, 110);
    style.buttonGlyph = QColor(255, 255, 255);
    return style;
}

} // namespace kelvane
