#include "GeneralSettingsPage.h"

#include "CommandIds.h"
#include "GeneralSettings.h"
#include "Panel.h"
#include "SettingsFile.h"
#include "Ui.h"

namespace kelvane::win32 {

namespace {

bool checked(HWND box) {
    return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void check(HWND box, bool on) {
    SendMessageW(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

} // namespace

GeneralSettingsPage::GeneralSettingsPage(Panel& page, GeneralSettings& model,
                                         SettingsFile& settings)
    : m_model(model) {
    RECT area{};
    GetClientRect(page.hwnd(), &area);
    page.addGroup(L"Settings", rectAt(8, 4, area.right - 16, 130));
    m_autoStart =
        page.add(L"BUTTON", L"Auto Start when Windows starts", WS_TABSTOP | BS_AUTOCHECKBOX,
                 rectAt(22, 26, 260, 20), ids::autostart, L"autostart");
    m_savePosition = page.add(L"BUTTON", L"Save window position", WS_TABSTOP | BS_AUTOCHECKBOX,
                              rectAt(22, 50, 260, 20), ids::savepos, L"savepos");
    m_trayWhenMinimized =
        page.add(L"BUTTON", L"Send to tray when minimized", WS_TABSTOP | BS_AUTOCHECKBOX,
                 rectAt(22, 74, 260, 20), ids::traywhenminimized, L"traywhenminimized");
    page.add(L"BUTTON", L"Save All Settings", WS_TABSTOP | BS_PUSHBUTTON, rectAt(22, 100, 130, 24),
             ids::SaveBut, L"SaveBut");

    page.onCommand(ids::autostart, [this](int code) {
        if (code == BN_CLICKED)
            m_model.setAutoStart(checked(m_autoStart));
    });
    page.onCommand(ids::savepos, [this](int code) {
        if (code == BN_CLICKED)
            m_model.setSavePosition(checked(m_savePosition));
    });
    page.onCommand(ids::traywhenminimized, [this](int code) {
        if (code == BN_CLICKED)
            m_model.setTrayWhenMinimized(checked(m_trayWhenMinimized));
    });
    page.onCommand(ids::SaveBut, [&settings](int code) {
        if (code == BN_CLICKED)
            settings.saveAllSettings();
    });
    showModel();
    m_model.setObserver([this] { showModel(); });
}

GeneralSettingsPage::~GeneralSettingsPage() {
    m_model.setObserver({});
}

void GeneralSettingsPage::showModel() {
    check(m_autoStart, m_model.autoStart());
    check(m_savePosition, m_model.savePosition());
    check(m_trayWhenMinimized, m_model.trayWhenMinimized());
}

} // namespace kelvane::win32
