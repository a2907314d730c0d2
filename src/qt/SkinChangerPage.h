#pragma once

#include "SkinChoice.h"

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;

namespace kelvane {

class ImageList;
class MessageBoxPort;
class SettingsFile;
class SkinEngine;
class SkinFileList;
class TextFader;

// The content of the page "K.L.V Skin Changer": the picture, the group "Choose Skin" with the
// skin files of the working directory, "Select" and "Refresh", and two text faders in
// panels, one with where to find skins and one with how to install them.
//
// "Select" is selectSkin() (SkinChoice.h): the selected skin becomes current for every window
// and is stored as the saved skin (CompressedSkin, CompressedSkinDir).
class SkinChangerPage final : public QWidget {
    Q_OBJECT

public:
    SkinChangerPage(SkinEngine& skins, SettingsFile& settings, MessageBoxPort& messages,
                    QWidget* parent = nullptr);

    SkinFileList* fileList() const { return m_files; }
    QPushButton* selectButton() const { return m_select; }
    QPushButton* refreshButton() const { return m_refresh; }
    TextFader* hintFader() const { return m_hint; }
    TextFader* installFader() const { return m_install; }

    // "Select" and "Refresh".
    void selectSkin();
    void refresh();

    // The picture `Image9`: picture 9 of the image list (a painter's palette), 41 x 41.
    static QPixmap picture();
    static QStringList hintLines();
    static QStringList installLines();

private:
    SkinEngine& m_skins;
    SettingsFile& m_settings;
    MessageBoxPort& m_messages;
    QLabel* m_picture;
    QGroupBox* m_group;
    SkinFileList* m_files;
    QPushButton* m_select;
    QPushButton* m_refresh;
    TextFader* m_hint;
    TextFader* m_install;
};

} // namespace kelvane
