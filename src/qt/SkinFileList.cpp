#include "SkinFileList.h"

#include "SkinChoice.h"

#include <QDir>

namespace kelvane {

namespace {

constexpr int kItemHeight = 20;

} // namespace

QStringList skinFileNames(const QString& folder) {
    // Without QDir::Hidden and QDir::System, hidden files, FIFOs, sockets, devices and broken
    // links stay out.
    std::vector<std::string> files;
    for (const QString& name :
         QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted))
        files.push_back(name.toStdString());
    QStringList names;
    for (const std::string& name : kelvane::skinFileNames(std::move(files)))
        names << QString::fromStdString(name);
    return names;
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
    return QString::fromStdString(
        skinFullName(m_folder.toStdString(), item(selected)->text().toStdString(), '/'));
}

} // namespace kelvane
