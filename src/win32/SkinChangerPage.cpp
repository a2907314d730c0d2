#include "SkinChangerPage.h"

#include "CommandIds.h"
#include "Panel.h"
#include "Pictures.h"
#include "SettingsFile.h"
#include "SkinChoice.h"
#include "SkinEngine.h"
#include "Ui.h"
#include "Win32Wide.h"

#include <algorithm>
#include <memory>

namespace kelvane::win32 {

namespace {

constexpr int kItemHeight = 20;

// The names of the regular files in `folder` that are neither hidden nor system files.
std::vector<std::string> visibleFiles(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileExW(toWide(skinFullName(folder, "*", '\\')).c_str(),
                                     FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        constexpr DWORD kNotListed =
            FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
        if ((found.dwFileAttributes & kNotListed) == 0)
            names.push_back(toUtf8(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

std::string workingDirectory() {
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(length, L'\0');
    folder.resize(GetCurrentDirectoryW(length, folder.data()));
    return toUtf8(folder);
}

// A sunken panel holding one text fader.
std::unique_ptr<TextFader> faderInPanel(Panel& page, const wchar_t* panelName,
                                        const wchar_t* faderName, const RECT& place,
                                        std::vector<std::string> lines) {
    HWND panel = page.add(L"STATIC", L"", SS_SUNKEN | WS_CLIPCHILDREN, place, 0, panelName);
    auto fader = std::make_unique<TextFader>(
        panel, faderName, rectAt(2, 2, place.right - place.left - 4, place.bottom - place.top - 4),
        page.look());
    fader->setLines(std::move(lines));
    fader->setActive(true);
    return fader;
}

} // namespace

SkinChangerPage::SkinChangerPage(Panel& page, SkinEngine& skins, SettingsFile& settings,
                                 MessageBoxPort& messages, const Pictures& pictures)
    : m_page(page)
    , m_skins(skins)
    , m_settings(settings)
    , m_messages(messages)
    , m_folder(workingDirectory())
    , m_listFont(createFont(L"Arial", pixelsOfPoints(9))) {
    HWND picture = page.add(L"STATIC", L"", SS_OWNERDRAW, rectAt(16, 8, 41, 41), 0, L"Image9");
    const HBITMAP palette = pictures.skinChangerPicture();
    page.onDrawItem(picture, [palette](HDC dc) { Pictures::drawPicture(dc, palette, 0, 0); });

    // The group's controls lie on the page, placed inside it.
    constexpr int left = 64;
    constexpr int top = 16;
    page.addGroup(L"Choose Skin", rectAt(left, top, 249, 185), 0, L"gb3");
    m_files = page.add(L"LISTBOX", L"",
                       WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS,
                       rectAt(left + 16, top + 32, 217, 113), ids::filelistbox, L"filelistbox",
                       WS_EX_CLIENTEDGE);
    SendMessageW(m_files, WM_SETFONT, reinterpret_cast<WPARAM>(m_listFont), FALSE);
    SendMessageW(m_files, LB_SETITEMHEIGHT, 0, kItemHeight);
    page.add(L"BUTTON", L"Select", WS_TABSTOP | BS_PUSHBUTTON, rectAt(left + 16, top + 152, 97, 25),
             ids::bsSkinSpeedButton1, L"bsSkinSpeedButton1");
    page.add(L"BUTTON", L"Refresh", WS_TABSTOP | BS_PUSHBUTTON,
             rectAt(left + 136, top + 152, 97, 25), ids::bsSkinSpeedButton2, L"bsSkinSpeedButton2");
    page.onCommand(ids::bsSkinSpeedButton1, [this](int code) {
        if (code == BN_CLICKED)
            selectSkin();
    });
    page.onCommand(ids::bsSkinSpeedButton2, [this](int code) {
        if (code == BN_CLICKED)
            refresh();
    });

    // The page is a little narrower than the Linux program's: the panels keep clear of the
    // group and give up what lies beyond the page's edge.
    RECT area{};
    GetClientRect(page.hwnd(), &area);
    const int panelLeft = std::max(left + 249 + 2, std::min(320, int(area.right) - 4 - 145));
    const int panelWidth = std::min(145, int(area.right) - 4 - panelLeft);
    m_hint = faderInPanel(page, L"bsSkinPanel4", L"TextFader1",
                          rectAt(panelLeft, 16, panelWidth, 73), skinHintLines());
    m_install = faderInPanel(page, L"bsSkinPanel5", L"TextFader2",
                             rectAt(panelLeft, 128, panelWidth, 73), skinInstallLines());
    refresh();
}

SkinChangerPage::~SkinChangerPage() {
    m_hint.reset();
    m_install.reset();
    DeleteObject(m_listFont);
}

void SkinChangerPage::refresh() {
    m_names = skinFileNames(visibleFiles(m_folder));

    SendMessageW(m_files, WM_SETREDRAW, FALSE, 0);
    SendMessageW(m_files, LB_RESETCONTENT, 0, 0);
    for (const std::string& name : m_names)
        SendMessageW(m_files, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(name).c_str()));
    SendMessageW(m_files, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SendMessageW(m_files, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(m_files, nullptr, TRUE);
}

int SkinChangerPage::selectedRow() const {
    const auto row = static_cast<int>(SendMessageW(m_files, LB_GETCURSEL, 0, 0));
    return row >= 0 && row < static_cast<int>(m_names.size()) ? row : -1;
}

std::string SkinChangerPage::selectedFullName() const {
    const int row = selectedRow();
    return row < 0 ? std::string() : skinFullName(m_folder, m_names[row], '\\');
}

void SkinChangerPage::selectSkin() {
    kelvane::selectSkin({[this](const std::string& file) { return m_skins.load(file); },
                         [this](const std::string& file) { m_settings.saveSkinChoice(file); },
                         m_messages},
                        selectedFullName());
}

} // namespace kelvane::win32
