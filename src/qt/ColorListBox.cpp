#include "ColorListBox.h"

#include "ColorNames.h"
#include "SystemColors.h"

#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPixmapCache>

namespace kelvane {

namespace {

constexpr QSize kSwatchSize(22, 12);

// A swatch: `fill` framed by one pixel of `frame`. The three lists of a page show the same
// fifty swatches, so they share them through the pixmap cache; and they are set pixel by pixel,
// because a painter would leave its paint engine behind in each one.
QPixmap swatch(const QColor& fill, const QColor& frame) {
    const QString key = QStringLiteral("kelvane-swatch-%1-%2")
                            .arg(fill.rgba(), 8, 16, QLatin1Char('0'))
                            .arg(frame.rgba(), 8, 16, QLatin1Char('0'));
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    QImage image(kSwatchSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    const int right = kSwatchSize.width() - 1;
    const int bottom = kSwatchSize.height() - 1;
    for (int x = 0; x <= right; ++x) {
        image.setPixelColor(x, 0, frame);
        image.setPixelColor(x, bottom, frame);
    }
    for (int y = 1; y < bottom; ++y) {
        image.setPixelColor(0, y, frame);
        image.setPixelColor(right, y, frame);
    }
    pixmap = QPixmap::fromImage(std::move(image));
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace

ColorListBox::ColorListBox(QWidget* parent)
    : QComboBox(parent) {
    setIconSize(kSwatchSize);
    setMaxVisibleItems(16);
    for (const ColorName& entry : offeredColors())
        addItem(QString::fromLatin1(entry.identifier), QVariant::fromValue(entry.value));
    drawSwatches();
}

void ColorListBox::drawSwatches() {
    const QColor frame = palette().color(QPalette::WindowText);
    for (int i = 0; i < count(); ++i)
        setItemIcon(i, QIcon(swatch(toQColor(itemData(i).value<ColorValue>(), palette()), frame)));
}

void ColorListBox::changeEvent(QEvent* event) {
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        drawSwatches();
}

} // namespace kelvane
