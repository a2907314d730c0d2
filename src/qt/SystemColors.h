#pragma once

#include "LabelEffect.h"

#include <QColor>
#include <QPalette>

namespace kelvane {

// The colour a colour value stands for on this desktop: RGB values as they are, system
// colours (top byte 0xFF) from the matching role of `palette`, clNone as transparent and
// clDefault as the palette's text colour.
QColor toQColor(ColorValue value, const QPalette& palette);

} // namespace kelvane
