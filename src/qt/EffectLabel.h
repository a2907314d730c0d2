#pragma once

#include "LabelEffect.h"
#include "LabelEffectSink.h"
#include "TextChange.h"

#include <QColor>
#include <QWidget>

namespace kelvane {

// A large caption with a shadow or an extrusion behind recessed text.
//
// Painting order: the effect layer (Shadow: the caption once, 2 px right and down, in the
// button shadow colour; Extrude: for d = depth down to 1, the caption d px right and down in
// extrusionColor(near, far, d, depth)), then the text recessed: 1 px left and up in the dark
// colour, 1 px right and down in the button highlight colour, then in place in the font
// colour. The text is centred; the background is transparent. Extrusion layers that would
// fall wholly outside the widget are not drawn, so any depth paints in the time of the few
// that show. A new text repaints only the part of the label the old and the new one cover,
// or only the characters that changed where the line keeps its width (the countdown changes
// its text every second; the rest of the label shows the page). The line is laid out once per
// text and drawn as often as it has copies.
//
// The colours are colour values, resolved against the label's palette at every paint: system
// colours follow a palette or skin change.
class EffectLabel final : public QWidget, public LabelEffectSink {
    Q_OBJECT

public:
    explicit EffectLabel(const QString& text = {}, QWidget* parent = nullptr);

    QString text() const { return line().text(); }
    void setText(const QString& text);

    EffectType effect() const { return m_effect; }
    int depth() const { return m_depth; }
    ColorValue fontColor() const { return m_font; }
    ColorValue nearColor() const { return m_near; }
    ColorValue farColor() const { return m_far; }
    // The upper left copy of the recessed text; the button shadow colour unless set.
    ColorValue darkColor() const { return m_dark; }
    void setDarkColor(ColorValue color);

    // LabelEffectSink: each redraws the label.
    void setEffect(EffectType effect) override;
    void setFontColor(ColorValue color) override;
    void setNearColor(ColorValue color) override;
    void setFarColor(ColorValue color) override;
    // A negative depth is ignored; the label keeps the one it has.
    void setDepth(int depth) override;

    // What `color` is drawn in now, on this label's palette.
    QColor resolved(ColorValue color) const;
    // The colour of extrusion layer `layer` (1..depth) for the current colours.
    QColor extrusionColor(int layer) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int reachableLayers(const QRect& textRect) const;
    const TextLine& line() const { return m_lines[m_shown]; }
    // Where `line` lies, centred in the label.
    QRectF lineBox(const TextLine& line) const;
    // The part of the label that `line` and its copies may paint.
    QRect paintedArea(const TextLine& line) const;
    // The part that must be painted again when the line changes from `before` to `after`.
    QRect changedArea(const TextLine& before, const TextLine& after) const;
    // How far the copies and the glyphs may reach beyond the line: up and left, down and right.
    int reachBefore() const;
    int reachAfter() const;

    EffectType m_effect = EffectType::Shadow;
    int m_depth = 2;
    ColorValue m_font;
    ColorValue m_near = 0;
    ColorValue m_far = 0;
    ColorValue m_dark;
    // The text laid out in the label's font, and the text before it: a new text is laid out in
    // the other one.
    TextLine m_lines[2];
    int m_shown = 0;
};

} // namespace kelvane
