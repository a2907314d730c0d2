#include "ColorListBox.h"

#include "ColorNames.h"
#include "SystemColors.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>

namespace kelvane {

namespace {

constexpr QSize kSwatchSize(22, 12);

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
    for (int i = 0; i < count(); ++i) {
        QPixmap swatch(kSwatchSize);
        swatch.fill(Qt::transparent);
        QPainter painter(&swatch);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setBrush(toQColor(itemData(i).value<ColorValue>(), palette()));
        painter.drawRect(QRect(QPoint(0, 0), kSwatchSize - QSize(1, 1)));
        painter.end();
        setItemIcon(i, QIcon(swatch));
    }
}

void ColorListBox::changeEvent(QEvent* event) {
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        drawSwatches();
}

} // namespace kelvane
