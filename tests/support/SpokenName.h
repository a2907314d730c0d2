#pragma once

#include <QAccessible>
#include <QString>

namespace kelvane::testing {

// What a screen reader says for `object`: the name of its accessible interface.
inline QString spokenName(QObject* object) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace kelvane::testing
