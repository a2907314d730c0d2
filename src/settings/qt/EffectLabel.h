#pragma once

#include <QColor>
#include <QWidget>

namespace kelvane {

// A large caption with a shadow or an extrusion behind recessed text.
//
// Painting order: the effect layer (Shadow: the caption once, 2 px right and down, in the
// shadow colour; Extrude: for d = depth down to 1, the caption d px right and down in
// near + (far - near) * d / depth per channel, rounded half to even), then the text
// recessed: 1 px left and up in the dark colour, 1 px right and down in the light colour,
// then in place in the font colour. The text is centred; the background is transparent.
class EffectLabel final : public QWidget {
    Q_OBJECT

public:
    enum class Effect { None, Shadow, Extrude };

    explicit EffectLabel(const QString& text = {}, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    Effect effect() const { return m_effect; }
    void setEffect(Effect effect);
    int depth() const { return m_depth; }
    // A negative depth is ignored; the label keeps the one it has.
    void setDepth(int depth);
    QColor nearColor() const { return m_near; }
    void setNearColor(const QColor& color);
    QColor farColor() const { return m_far; }
    void setFarColor(const QColor& color);
    QColor fontColor() const { return m_font; }
    void setFontColor(const QColor& color);
    void setDarkColor(const QColor& color);
    void setShadowColor(const QColor& color);
    void setLightColor(const QColor& color);

    // The colour of extrusion layer `d` (1..depth) for the current near and far colours.
    QColor extrusionColor(int d) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    Effect m_effect = Effect::Shadow;
    int m_depth = 2;
    QColor m_near = Qt::black;
    QColor m_far = Qt::black;
    QColor m_font = Qt::black;
    QColor m_dark;
    QColor m_shadow;
    QColor m_light;
};

} // namespace kelvane
