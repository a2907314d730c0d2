#pragma once

#include <QFontMetricsF>
#include <QString>

namespace kelvane {

// Where on its line a one-line text that changed from `before` to `after` looks different, in
// pixels from the start of the line: from the end of the beginning both share to the end of
// the longer one, or only to the start of the ending both share when that ending stays in
// place (both lines equally wide). A countdown that counts one second repaints its last digit.
// Kerning across the edges and glyphs reaching past their advance are for the caller's margin.
struct ChangedColumns {
    qreal left = 0;
    qreal right = 0;
    // Both lines are equally wide: centred or right-aligned, they start at the same place.
    bool sameWidth = false;
};

ChangedColumns changedColumns(const QFontMetricsF& metrics, const QString& before,
                              const QString& after);

} // namespace kelvane
