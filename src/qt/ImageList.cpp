#include "ImageList.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace kelvane {

namespace {

// One palette for all pictures: a dark outline for every coloured shape keeps them readable
// on light menus and on dark panels alike.
const QColor kNavy(29, 59, 110);
const QColor kBlue(59, 125, 216);
const QColor kLightBlue(170, 205, 245);
const QColor kRed(214, 58, 42);
const QColor kDarkRed(130, 28, 18);
const QColor kGreen(46, 158, 62);
const QColor kDarkGreen(24, 96, 36);
const QColor kGold(246, 186, 16);
const QColor kDarkGold(150, 100, 0);
const QColor kGrey(138, 143, 152);
const QColor kDarkGrey(72, 76, 84);
const QColor kPaper(252, 252, 246);
const QColor kTan(222, 184, 135);
const QColor kBrown(128, 84, 40);

QPen outline(const QColor& colour, qreal width = 1.0) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A coloured shape: its dark outline and its fill.
void shapeColours(QPainter& p, const QColor& edge, const QColor& fill) {
    p.setPen(outline(edge));
    p.setBrush(fill);
}

// A shape without an outline.
void fillOnly(QPainter& p, const QColor& fill) {
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
}

// Pixel-exact lines and rectangles: no antialiasing, one-pixel pen.
void crisp(QPainter& p, const QColor& pen, const QColor& fill) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(pen);
    p.setBrush(fill);
}

// A round disc filling most of the picture, as the round pictures have it.
void disc(QPainter& p, const QColor& edge, const QColor& fill) {
    shapeColours(p, edge, fill);
    p.drawEllipse(QPointF(8, 8), 7, 7);
}

QPointF onCircle(QPointF centre, qreal r, qreal degrees) {
    const qreal a = qDegreesToRadians(degrees);
    return QPointF(centre.x() + r * qCos(a), centre.y() - r * qSin(a));
}

// The power sign: a ring open at the top with a bar through the gap.
void drawPowerSign(QPainter& p, QPointF c, qreal r, const QColor& colour, qreal width) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    const QRectF ring(c.x() - r, c.y() - r, 2 * r, 2 * r);
    p.drawArc(ring, (90 + 40) * 16, 280 * 16);
    p.drawLine(QPointF(c.x(), c.y() - r - 0.6), QPointF(c.x(), c.y() - r * 0.15));
}

// A clock face with hands at ten past ten.
void drawClock(QPainter& p, QPointF c, qreal r, const QColor& rim, const QColor& hands) {
    p.setPen(outline(rim, r > 4 ? 1.5 : 1.2));
    p.setBrush(kPaper);
    p.drawEllipse(c, r, r);
    p.setPen(outline(hands, r > 4 ? 1.5 : 1.2));
    p.drawLine(c, onCircle(c, r * 0.55, 150));
    p.drawLine(c, onCircle(c, r * 0.75, 60));
}

// An arc with an arrowhead at its end, turning anticlockwise for a positive span.
void drawTurningArrow(QPainter& p, QPointF c, qreal r, qreal startDeg, qreal spanDeg,
                      const QColor& colour, qreal width) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), qRound(startDeg * 16),
              qRound(spanDeg * 16));
    const qreal end = startDeg + spanDeg;
    const QPointF tip = onCircle(c, r, end);
    const qreal a = qDegreesToRadians(end);
    const qreal sign = spanDeg > 0 ? 1 : -1;
    const QPointF along(-qSin(a) * sign, -qCos(a) * sign); // direction of travel
    const QPointF across(qCos(a), -qSin(a));
    const qreal head = width * 1.6 + 1;
    QPolygonF arrow;
    arrow << tip + along * head << tip + across * head << tip - across * head;
    fillOnly(p, colour);
    p.drawPolygon(arrow);
}

void drawGear(QPainter& p, QPointF c, qreal outer, qreal inner, int teeth, const QColor& fill,
              const QColor& edge) {
    QPainterPath gear;
    const qreal step = 360.0 / teeth;
    for (int i = 0; i < teeth; ++i) {
        const qreal a = i * step;
        const QPointF points[] = {
            onCircle(c, inner, a - step * 0.5), onCircle(c, outer, a - step * 0.22),
            onCircle(c, outer, a + step * 0.22), onCircle(c, inner, a + step * 0.5)};
        if (i == 0)
            gear.moveTo(points[0]);
        for (const QPointF& point : points)
            gear.lineTo(point);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, inner * 0.42, inner * 0.42);
    p.setPen(outline(edge));
    p.setBrush(fill);
    p.drawPath(gear.subtracted(hole));
}

void drawPage(QPainter& p, const QRectF& r) {
    QPainterPath page;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - 3, r.top());
    page.lineTo(r.right(), r.top() + 3);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    shapeColours(p, kDarkGrey, kPaper);
    p.drawPath(page);
}

void generalSettings(QPainter& p) { // 0: three sliders
    p.setRenderHint(QPainter::Antialiasing, false);
    const int tracks[] = {3, 8, 13};
    const int knobs[] = {9, 4, 11};
    for (int i = 0; i < 3; ++i) {
        p.setPen(kGrey);
        p.drawLine(1, tracks[i], 14, tracks[i]);
        p.setPen(kNavy);
        p.setBrush(kBlue);
        p.drawRect(knobs[i] - 1, tracks[i] - 2, 3, 4);
    }
}

void logOff(QPainter& p) { // 1: an open door and an arrow leaving through it
    crisp(p, kBrown, kTan);
    p.drawRect(1, 1, 8, 14);
    p.setBrush(QColor(94, 60, 26));
    p.drawRect(3, 3, 4, 10);
    p.setRenderHint(QPainter::Antialiasing);
    fillOnly(p, kGreen);
    QPolygonF arrow;
    arrow << QPointF(6, 6.5) << QPointF(10.5, 6.5) << QPointF(10.5, 3.5) << QPointF(15.5, 8)
          << QPointF(10.5, 12.5) << QPointF(10.5, 9.5) << QPointF(6, 9.5);
    p.setPen(outline(kDarkGreen));
    p.drawPolygon(arrow);
}

void alerts(QPainter& p) { // 2: a bell
    QPainterPath bell;
    bell.moveTo(2, 12.5);
    bell.cubicTo(3.8, 11, 4, 9.5, 4, 7.5);
    bell.cubicTo(4, 4.2, 5.8, 2.5, 8, 2.5);
    bell.cubicTo(10.2, 2.5, 12, 4.2, 12, 7.5);
    bell.cubicTo(12, 9.5, 12.2, 11, 14, 12.5);
    bell.closeSubpath();
    shapeColours(p, kDarkGold, kGold);
    p.drawPath(bell);
    p.drawEllipse(QPointF(8, 13.8), 1.6, 1.4);
    p.drawEllipse(QPointF(8, 1.8), 1, 1);
}

void stopTimer(QPainter& p) { // 3: the stop square
    shapeColours(p, kDarkRed, kRed);
    p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 2, 2);
    fillOnly(p, QColor(255, 255, 255, 80));
    p.drawRoundedRect(QRectF(4, 4, 8, 3.5), 1, 1);
}

void startTimer(QPainter& p) { // 4: the play triangle
    QPolygonF play;
    play << QPointF(3.5, 1.5) << QPointF(14, 8) << QPointF(3.5, 14.5);
    shapeColours(p, kDarkGreen, kGreen);
    p.drawPolygon(play);
    fillOnly(p, QColor(255, 255, 255, 90));
    QPolygonF shine;
    shine << QPointF(5, 4) << QPointF(10, 7.2) << QPointF(5, 7.2);
    p.drawPolygon(shine);
}

void shutdownSettings(QPainter& p) { // 5: the power sign with a small gear
    drawPowerSign(p, QPointF(6.5, 7), 5, kRed, 2);
    drawGear(p, QPointF(11.5, 11.5), 4.3, 3, 6, kGrey, kDarkGrey);
}

void mainTimer(QPainter& p) { // 6: a stopwatch
    crisp(p, kNavy, kBlue);
    p.drawRect(6, 0, 3, 2);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(outline(kNavy, 1.5));
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(7.5, 9), 6, 6);
    p.setPen(outline(kRed, 1.5));
    p.drawLine(QPointF(7.5, 9), QPointF(10.5, 5.5));
    fillOnly(p, kNavy);
    p.drawEllipse(QPointF(7.5, 9), 1.2, 1.2);
}

void settings(QPainter& p) { // 7: a gear
    drawGear(p, QPointF(8, 8), 7.3, 5.2, 8, kGrey, kDarkGrey);
}

void generalOptions(QPainter& p) { // 8: a window with ticked options
    crisp(p, kNavy, kPaper);
    p.drawRect(0, 1, 15, 13);
    p.setBrush(kBlue);
    p.drawRect(0, 1, 15, 3);
    for (int row = 0; row < 2; ++row) {
        const int y = 6 + row * 4;
        p.setPen(kDarkGrey);
        p.setBrush(Qt::white);
        p.drawRect(2, y, 3, 3);
        p.drawLine(7, y + 1, 13, y + 1);
        p.setPen(kGreen);
        p.drawLine(3, y + 1, 3, y + 2);
        p.drawLine(4, y + 1, 4, y + 1);
    }
}

void skinChanger(QPainter& p) { // 9: a painter's palette
    QPainterPath palette;
    palette.addEllipse(QRectF(0.5, 2, 15, 12));
    QPainterPath thumb;
    thumb.addEllipse(QPointF(10.5, 10.5), 1.7, 1.7);
    shapeColours(p, kBrown, kTan);
    p.drawPath(palette.subtracted(thumb));
    const QColor dots[] = {kRed, kGold, kGreen, kBlue};
    const QPointF places[] = {{4, 6.5}, {7.5, 4.8}, {11.5, 5.5}, {4.5, 10.5}};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(dots[i]);
        p.drawEllipse(places[i], 1.7, 1.7);
    }
}

void systemTime(QPainter& p) { // 10: a clock inside a turning arrow (synchronising)
    drawTurningArrow(p, QPointF(8, 8), 6.5, 200, -250, kGreen, 1.6);
    drawClock(p, QPointF(8, 8), 4, kNavy, kNavy);
}

void information(QPainter& p) { // 11: the "i" in a blue disc
    disc(p, kNavy, kBlue);
    p.setRenderHint(QPainter::Antialiasing, false);
    fillOnly(p, Qt::white);
    p.drawRect(7, 3, 2, 2);
    p.drawRect(7, 6, 2, 6);
    p.drawRect(6, 11, 4, 1);
}

void trayPicture(QPainter& p) { // 12: a clock with a power sign
    drawClock(p, QPointF(6.5, 6.5), 6, kNavy, kNavy);
    shapeColours(p, kDarkRed, kRed);
    p.drawEllipse(QPointF(11.5, 11.5), 4.2, 4.2);
    drawPowerSign(p, QPointF(11.5, 11.8), 2.2, Qt::white, 1.3);
}

void star(QPainter& p) { // 13
    QPolygonF points;
    for (int i = 0; i < 10; ++i)
        points << onCircle(QPointF(8, 8.5), i % 2 ? 3.2 : 7.4, 90 + i * 36);
    shapeColours(p, kDarkGold, kGold);
    p.drawPolygon(points);
}

void shutDown(QPainter& p) { // 14: the power sign on a red button
    disc(p, kDarkRed, kRed);
    drawPowerSign(p, QPointF(8, 8.4), 3.8, Qt::white, 1.8);
}

void disk(QPainter& p) { // 15
    crisp(p, kNavy, kBlue);
    p.drawRect(1, 1, 13, 13);
    p.setBrush(kPaper);
    p.drawRect(3, 1, 9, 5);
    p.setBrush(kLightBlue);
    p.drawRect(4, 9, 7, 5);
    fillOnly(p, kNavy);
    p.drawRect(9, 2, 2, 3);
}

void reboot(QPainter& p) { // 16: a turning arrow
    drawTurningArrow(p, QPointF(8, 8.5), 5.5, 60, 280, kGreen, 2.4);
}

void thanks(QPainter& p) { // 17: a heart
    QPainterPath heart;
    heart.moveTo(8, 14.5);
    heart.cubicTo(2, 10, 0.5, 7.5, 1.2, 4.8);
    heart.cubicTo(2, 1.8, 6.5, 1.2, 8, 4.6);
    heart.cubicTo(9.5, 1.2, 14, 1.8, 14.8, 4.8);
    heart.cubicTo(15.5, 7.5, 14, 10, 8, 14.5);
    shapeColours(p, kDarkRed, kRed);
    p.drawPath(heart);
    fillOnly(p, QColor(255, 255, 255, 110));
    p.drawEllipse(QPointF(4.6, 5), 1.6, 1.2);
}

void history(QPainter& p) { // 18: a written page with a clock
    drawPage(p, QRectF(1.5, 0.5, 10, 13));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(kGrey);
    for (int y = 4; y <= 10; y += 2)
        p.drawLine(3, y, 8, y);
    p.setRenderHint(QPainter::Antialiasing);
    drawClock(p, QPointF(11.5, 11.5), 4, kNavy, kNavy);
}

void folder(QPainter& p) { // 19
    QPainterPath back;
    back.moveTo(0.5, 3);
    back.lineTo(5.5, 3);
    back.lineTo(7, 4.5);
    back.lineTo(15.5, 4.5);
    back.lineTo(15.5, 13.5);
    back.lineTo(0.5, 13.5);
    back.closeSubpath();
    shapeColours(p, kDarkGold, QColor(232, 170, 20));
    p.drawPath(back);
    p.setBrush(kGold);
    p.drawRect(QRectF(0.5, 6.5, 15, 7));
}

void speaker(QPainter& p) { // 20
    QPolygonF cone;
    cone << QPointF(1.5, 5.5) << QPointF(4.5, 5.5) << QPointF(8.5, 2) << QPointF(8.5, 14)
         << QPointF(4.5, 10.5) << QPointF(1.5, 10.5);
    shapeColours(p, kDarkGrey, kGrey);
    p.drawPolygon(cone);
    p.setBrush(Qt::NoBrush);
    p.setPen(outline(kBlue, 1.3));
    p.drawArc(QRectF(7, 5, 6, 6), -50 * 16, 100 * 16);
    p.drawArc(QRectF(6, 2.5, 10, 11), -50 * 16, 100 * 16);
}

void globe(QPainter& p) { // 21
    disc(p, kNavy, kLightBlue);
    p.setBrush(Qt::NoBrush);
    p.setPen(outline(kBlue));
    p.drawEllipse(QPointF(8, 8), 3, 7);
    p.drawLine(QPointF(1, 8), QPointF(15, 8));
    p.drawLine(QPointF(2.5, 4.5), QPointF(13.5, 4.5));
    p.drawLine(QPointF(2.5, 11.5), QPointF(13.5, 11.5));
}

void calendar(QPainter& p) { // 22
    crisp(p, kDarkGrey, kPaper);
    p.drawRect(1, 2, 13, 12);
    p.setBrush(kRed);
    p.drawRect(1, 2, 13, 3);
    fillOnly(p, kDarkGrey);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(3 + col * 3, 7 + row * 2, 2, 1);
    p.setBrush(kDarkGrey);
    p.drawRect(4, 1, 1, 2);
    p.drawRect(11, 1, 1, 2);
}

void fonts(QPainter& p) { // 23: a large "A" and a small "a"
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kNavy, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    QPainterPath a;
    a.moveTo(1, 15);
    a.lineTo(5.5, 1.5);
    a.lineTo(10, 15);
    p.drawPath(a);
    p.setPen(QPen(kNavy, 1.5));
    p.drawLine(QPointF(3, 10), QPointF(8, 10));
    p.setPen(outline(kRed, 1.4));
    p.drawEllipse(QPointF(12.5, 12.6), 1.9, 1.9);
    p.drawLine(QPointF(14.4, 10.2), QPointF(14.4, 15));
}

void plug(QPainter& p) { // 24: a lightning bolt
    QPolygonF bolt;
    bolt << QPointF(9.5, 0.5) << QPointF(3, 9) << QPointF(7.5, 9) << QPointF(5.5, 15.5)
         << QPointF(13, 6) << QPointF(8.5, 6) << QPointF(11, 0.5);
    shapeColours(p, kDarkGold, kGold);
    p.drawPolygon(bolt);
}

void question(QPainter& p) { // 25
    disc(p, kDarkGreen, kGreen);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::FlatCap));
    QPainterPath mark;
    mark.moveTo(5.5, 6);
    mark.cubicTo(5.5, 2.8, 10.5, 2.8, 10.5, 5.8);
    mark.cubicTo(10.5, 7.8, 8, 7.8, 8, 10);
    p.drawPath(mark);
    fillOnly(p, Qt::white);
    p.drawEllipse(QPointF(8, 12.6), 1.2, 1.2);
}

using Painter = void (*)(QPainter&);

const Painter kPainters[ImageList::kCount] = {
    generalSettings,
    logOff,
    alerts,
    stopTimer,
    startTimer,
    shutdownSettings,
    mainTimer,
    settings,
    generalOptions,
    skinChanger,
    systemTime,
    information,
    trayPicture,
    star,
    shutDown,
    disk,
    reboot,
    thanks,
    history,
    folder,
    speaker,
    globe,
    calendar,
    fonts,
    plug,
    question,
};

} // namespace

ImageList::ImageList() {
    m_pixmaps.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        QPixmap pixmap(kSize, kSize);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(painter, i);
        m_pixmaps.append(pixmap);
    }
}

QPixmap ImageList::pixmap(int index) const {
    return index >= 0 && index < m_pixmaps.size() ? m_pixmaps[index] : QPixmap();
}

QIcon ImageList::icon(int index) const {
    const QPixmap picture = pixmap(index);
    return picture.isNull() ? QIcon() : QIcon(picture);
}

void ImageList::paint(QPainter& painter, int index) {
    if (index < 0 || index >= kCount)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    kPainters[index](painter);
    painter.restore();
}

} // namespace kelvane
