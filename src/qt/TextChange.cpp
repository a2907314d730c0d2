#include "TextChange.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLine>
#include <algorithm>

namespace kelvane {

TextLine::TextLine() {
    // Keep the shaped glyphs after the layout: each draw uses them again.
    m_layout.setCacheEnabled(true);
}

void TextLine::setText(const QString& text, const QFont& font) {
    if (text == m_text && font == m_font && m_layout.lineCount() > 0)
        return;
    m_text = text;
    m_font = font;
    m_layout.clearLayout();
    m_layout.setText(text);
    m_layout.setFont(font);
    m_layout.beginLayout();
    QTextLine line = m_layout.createLine();
    if (line.isValid())
        line.setPosition(QPointF(0, 0));
    m_layout.endLayout();
    m_width = line.isValid() ? line.naturalTextWidth() : 0;
}

qreal TextLine::x(qsizetype position) const {
    if (m_layout.lineCount() == 0 || position <= 0)
        return 0;
    if (position >= m_text.size())
        return m_width;
    return m_layout.lineAt(0).cursorToX(static_cast<int>(position));
}

void TextLine::draw(QPainter& painter, const QPointF& topLeft) const {
    m_layout.draw(&painter, topLeft);
}

ChangedColumns changedColumns(const TextLine& before, const TextLine& after) {
    const QString& a = before.text();
    const QString& b = after.text();
    const qsizetype shorter = std::min(a.size(), b.size());
    qsizetype head = 0;
    while (head < shorter && a[head] == b[head])
        ++head;
    // Never between the halves of a character outside the basic plane.
    if (head > 0 && head < shorter && a[head].isLowSurrogate())
        --head;
    qsizetype tail = 0;
    while (tail < shorter - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    if (tail > 0 && a[a.size() - tail].isLowSurrogate())
        --tail;

    ChangedColumns columns;
    columns.sameWidth = before.width() == after.width();
    // The shared beginning lies alike in both; kerning into the first changed character is
    // measured in the old line, and a pixel of difference is the caller's margin.
    columns.left = std::min(before.x(head), after.x(head));
    columns.right = std::max(before.width(), after.width());
    if (columns.sameWidth && tail > 0)
        columns.right = std::max(before.x(a.size() - tail), after.x(b.size() - tail));
    columns.right = std::max(columns.right, columns.left);
    return columns;
}

int glyphSlack(const QFont& font) {
    return QFontMetrics(font).height() / 4 + 1;
}

} // namespace kelvane
