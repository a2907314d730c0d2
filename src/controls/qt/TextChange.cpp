#include "TextChange.h"

#include <algorithm>

namespace kelvane {

ChangedColumns changedColumns(const QFontMetricsF& metrics, const QString& before,
                              const QString& after) {
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    // Never between the halves of a character outside the basic plane.
    if (head > 0 && head < shorter && before[head].isLowSurrogate())
        --head;
    qsizetype tail = 0;
    while (tail < shorter - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    if (tail > 0 && before[before.size() - tail].isLowSurrogate())
        --tail;

    ChangedColumns columns;
    const qreal beforeWidth = metrics.horizontalAdvance(before);
    const qreal afterWidth = metrics.horizontalAdvance(after);
    columns.sameWidth = beforeWidth == afterWidth;
    columns.left = metrics.horizontalAdvance(before.left(head));
    columns.right = std::max(beforeWidth, afterWidth);
    if (columns.sameWidth && tail > 0)
        columns.right = beforeWidth - metrics.horizontalAdvance(before.right(tail));
    columns.right = std::max(columns.right, columns.left);
    return columns;
}

} // namespace kelvane
