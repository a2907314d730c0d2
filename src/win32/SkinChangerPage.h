#pragma once

#include "TextFader.h"

#include <memory>
#include <string>
#include <vector>
#include <windows.h>

namespace kelvane {
class MessageBoxPort;
class SettingsFile;
} // namespace kelvane

namespace kelvane::win32 {

class Panel;
class Pictures;
class SkinEngine;

// The page "K.L.V Skin Changer" (`sknchanger`): the picture `Image9`, the group "Choose Skin"
// (`gb3`) with the skin files of the working directory of the page's making (`filelistbox`,
// one row selectable, none at first), "Select" and "Refresh", and the two text faders in
// their sunken panels. "Select" is selectSkin() of SkinChoice.h over the skin engine and the
// settings file; "Refresh" lists the folder anew and clears the selection.
class SkinChangerPage final {
public:
    SkinChangerPage(Panel& page, SkinEngine& skins, SettingsFile& settings,
                    MessageBoxPort& messages, const Pictures& pictures);
    ~SkinChangerPage();
    SkinChangerPage(const SkinChangerPage&) = delete;
    SkinChangerPage& operator=(const SkinChangerPage&) = delete;

    const std::string& folder() const { return m_folder; }
    HWND fileList() const { return m_files; }
    // The row selected, or -1; its full name, empty with none.
    int selectedRow() const;
    std::string selectedFullName() const;

    // "Select" and "Refresh".
    void selectSkin();
    void refresh();

    TextFader& hintFader() { return *m_hint; }
    TextFader& installFader() { return *m_install; }

private:
    Panel& m_page;
    SkinEngine& m_skins;
    SettingsFile& m_settings;
    MessageBoxPort& m_messages;
    std::string m_folder;
    HFONT m_listFont;
    HWND m_files;
    std::vector<std::string> m_names;
    std::unique_ptr<TextFader> m_hint;
    std::unique_ptr<TextFader> m_install;
};

} // namespace kelvane::win32
