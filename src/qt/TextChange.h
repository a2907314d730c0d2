#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>

class QPainter;

namespace kelvane {

// One line of plain text in one font, laid out (shaped) once and drawn as often as wanted.
class TextLine {
public:
    TextLine();

    // Lays the line out again only when the text or the font differs.
    void setText(const QString& text, const QFont& font);
    const QString& text() const { return m_text; }
    qreal width() const { return m_width; }
    // Where the character at `position` (0..size) starts, from the start of the line.
    qreal x(qsizetype position) const;
    // With the top of the line at `topLeft`; in the painter's pen.
    void draw(QPainter& painter, const QPointF& topLeft) const;

private:
    QString m_text;
    QFont m_font;
    QTextLayout m_layout;
    qreal m_width = 0;
};

// Where a line that changed from `before` to `after` looks different, in pixels from the start
// of the line: from the end of the beginning both share to the end of the longer one, or only
// to the start of the ending both share when that ending stays in place (both lines equally
// wide). A countdown that counts one second changes its last digit. Glyphs reaching past their
// advance are for the caller's margin.
struct ChangedColumns {
    qreal left = 0;
    qreal right = 0;
    // Both lines are equally wide: centred or right-aligned, they start at the same place.
    bool sameWidth = false;
};

ChangedColumns changedColumns(const TextLine& before, const TextLine& after);

// How far a glyph of `font` may reach past its advance (a bold or italic edge): a quarter of the
// line height, which covers any sane font, and one pixel for the anti-aliased edge.
int glyphSlack(const QFont& font);

} // namespace kelvane
