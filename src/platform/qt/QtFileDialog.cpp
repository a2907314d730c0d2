#include "QtFileDialog.h"

#include <QFileDialog>

namespace kelvane {

QtFileDialog::QtFileDialog(std::function<QWidget*()> parent)
    : m_parent(std::move(parent)) {}

QStringList QtFileDialog::nameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
            const QString p = pattern.trimmed();
            // On Windows "*.*" matches names without a dot too.
            patterns << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
        }
        // Qt takes the patterns from the last parentheses; with HideNameFilterDetails the
        // combo box shows the description alone, as written.
        filters << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

std::optional<std::string> QtFileDialog::openFile(const std::string& title,
                                                  const std::string& filter, int filterIndex) {
    QFileDialog dialog(m_parent ? m_parent() : nullptr, QString::fromStdString(title));
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters = nameFilters(filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = filterIndex >= 1 && filterIndex <= filters.size() ? filterIndex - 1 : 0;
        dialog.selectNameFilter(filters[index]);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

} // namespace kelvane
