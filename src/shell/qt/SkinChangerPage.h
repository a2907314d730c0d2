#pragma once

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

// "There is no skin installed or no skin is selected !"
extern const char* const kNoSkinSelectedMessage;

// The content of the page "K.L.V Skin Changer": the picture, the group "Choose Skin" with the
// skin files of the working directory, "Select" and "Refresh", and two text faders in
// panels, one with where to find skins and one with how to install them.
//
// "Select" makes the selected skin current for every window and stores it as the saved
// skin (CompressedSkin, CompressedSkinDir); nothing selected, a file that cannot be opened,
// is cut short or is no skin file each show their message and store nothing. A settings
// file that refuses the write keeps the new skin for this run and reports the write.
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
