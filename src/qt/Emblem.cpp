#include "Emblem.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>

namespace kelvane {

namespace {

QPointF onCircle(QPointF centre, qreal r, qreal degrees) {
    const qreal a = qDegreesToRadians(degrees);
    return QPointF(centre.x() + r * qCos(a), centre.y() - r * qSin(a));
}

} // namespace

void paintEmblem(QPainter& p, const QRectF& bounds) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = qMin(bounds.width(), bounds.height());
    const QPointF origin = bounds.topLeft();
    auto at = [&](qreal x, qreal y) { return origin + QPointF(x * s, y * s); };

    // The clock: a navy rim around a light face, ticks at the hours, hands at ten past ten.
    const QPointF c = at(0.42, 0.42);
    const qreal r = 0.38 * s;
    QRadialGradient face(c - QPointF(r * 0.3, r * 0.3), r * 1.4);
    face.setColorAt(0, QColor(255, 255, 255));
    face.setColorAt(1, QColor(214, 228, 246));
    p.setPen(QPen(QColor(29, 59, 110), qMax(1.5, s * 0.06)));
    p.setBrush(face);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(QColor(29, 59, 110), qMax(1.0, s * 0.025), Qt::SolidLine, Qt::RoundCap));
    for (int hour = 0; hour < 12; ++hour) {
        const qreal inner = hour % 3 == 0 ? 0.74 : 0.84;
        p.drawLine(onCircle(c, r * inner, hour * 30), onCircle(c, r * 0.92, hour * 30));
    }
    p.setPen(QPen(QColor(29, 59, 110), qMax(1.5, s * 0.055), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, onCircle(c, r * 0.5, 150));
    p.setPen(QPen(QColor(29, 59, 110), qMax(1.2, s * 0.04), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, onCircle(c, r * 0.72, 60));

    // The power badge over the lower right of the clock.
    const QPointF b = at(0.72, 0.72);
    const qreal br = 0.26 * s;
    QLinearGradient red(b - QPointF(0, br), b + QPointF(0, br));
    red.setColorAt(0, QColor(238, 92, 70));
    red.setColorAt(1, QColor(178, 36, 24));
    p.setPen(QPen(QColor(120, 24, 14), qMax(1.0, s * 0.03)));
    p.setBrush(red);
    p.drawEllipse(b, br, br);
    const qreal pr = br * 0.52;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, qMax(1.2, s * 0.05), Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(b.x() - pr, b.y() - pr + br * 0.06, 2 * pr, 2 * pr), 130 * 16, 280 * 16);
    p.drawLine(QPointF(b.x(), b.y() - pr - br * 0.12), QPointF(b.x(), b.y() - pr * 0.1));
    p.restore();
}

QPixmap emblemPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintEmblem(painter, QRectF(0, 0, size, size));
    return pixmap;
}

} // namespace kelvane
