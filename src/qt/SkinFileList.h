#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>

namespace kelvane {

// The skin files of one folder: the names (with extension, without folder) of the regular
// files there whose name ends in ".bskn" in any letter case, sorted by name without regard
// to case. Hidden and system files and folders are not listed.
QStringList skinFileNames(const QString& folder);

// The skinned file list `filelistbox` of the Skin Changer: the skin files of the folder it was
// made in (the working directory at that moment, unless told another), one row selectable at a
// time, none at first. Filling it clears the selection.
class SkinFileList final : public QListWidget {
    Q_OBJECT

public:
    explicit SkinFileList(QWidget* parent = nullptr);
    SkinFileList(const QString& folder, QWidget* parent);

    QString folder() const { return m_folder; }

    // Lists the folder's skin files anew.
    void refill();

    // The row selected, or -1.
    int selectedRow() const;
    // The selected file's full name: the folder, a separator where the folder does not end in
    // one, and the name. Empty with nothing selected.
    QString selectedFullName() const;

private:
    QString m_folder;
};

} // namespace kelvane
