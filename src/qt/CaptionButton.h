#pragma once

#include <QAbstractButton>

namespace kelvane {

struct SkinStyle;

// A button of the skinned frame's caption bar, drawn with the frame's SkinStyle.
class CaptionButton final : public QAbstractButton {
    Q_OBJECT

public:
    enum class Glyph { SystemMenu, Minimize, RollUp, RollDown };

    CaptionButton(Glyph glyph, const SkinStyle& style, QWidget* parent);

    Glyph glyph() const { return m_glyph; }
    void setGlyph(Glyph glyph);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Glyph m_glyph;
    const SkinStyle& m_style;
};

} // namespace kelvane
