#pragma once

#include <QPixmap>
#include <QRectF>

class QPainter;

namespace kelvane {

// The program's emblem at any size: a clock face with a power sign, the large form of the
// tray picture. Drawn into `bounds` (square).
void paintEmblem(QPainter& painter, const QRectF& bounds);
// The emblem as a square picture of `size` pixels on a transparent ground.
QPixmap emblemPixmap(int size);

} // namespace kelvane
