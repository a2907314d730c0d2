#pragma once

#include <QComboBox>

namespace kelvane {

// A colour list: the entries of offeredColors() in their order, each a swatch of its colour
// beside its identifier, which is also the list's text. The swatches of system colours are
// drawn again when the palette changes.
class ColorListBox final : public QComboBox {
    Q_OBJECT

public:
    explicit ColorListBox(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void drawSwatches();
};

} // namespace kelvane
