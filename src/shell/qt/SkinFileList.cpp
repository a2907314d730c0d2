#include "SkinFileList.h"

#include <QDir>

namespace kelvane {

namespace {

constexpr int kItemHeight = 20;

} // namespace

QStringList skinFileNames(const QString& folder) {
    // Without QDir::Hidden and QDir::System, hidden files, FIFOs, sockets, devices and broken
    // links stay out; the name filter ignores letter case.
    return QDir(folder).entryList({QStringLiteral("*.bskn")}, QDir::Files | QDir::NoDotAndDotDot,
                                  QDir::Name | QDir::IgnoreCase);
}

SkinFileList::SkinFileList(QWidget* parent)
    : SkinFileList(QDir::currentPath(), parent) {}

SkinFileList::SkinFileList(const QString& folder, QWidget* parent)
    : QListWidget(parent)
    , m_folder(folder) {
    setObjectName(QStringLiteral("filelistbox"));
    setAccessibleName(QStringLiteral("Skin files"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    QFont arial(QStringLiteral("Arial"));
    arial.setStyleHint(QFont::SansSerif);
    setFont(arial);
    refill();
}

void SkinFileList::refill() {
    clear();
    for (const QString& name : skinFileNames(m_folder)) {
        auto* item = new QListWidgetItem(name, this);
        item->setSizeHint(QSize(fontMetrics().horizontalAdvance(name) + 8, kItemHeight));
    }
    clearSelection();
    setCurrentRow(-1);
}

int SkinFileList::selectedRow() const {
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : row(items.first());
}

QString SkinFileList::selectedFullName() const {
    const int selected = selectedRow();
    if (selected < 0)
        return {};
    QString name = m_folder;
    if (!name.endsWith(QLatin1Char('/')) && !name.endsWith(QDir::separator()))
        name += QLatin1Char('/');
    return name + item(selected)->text();
}

} // namespace kelvane
