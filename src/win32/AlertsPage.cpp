#include "AlertsPage.h"

#include "AlertSettings.h"
#include "CommandIds.h"
#include "Panel.h"
#include "Ui.h"
#include "Warnings.h"
#include "Win32Wide.h"

#include <commctrl.h>

namespace kelvane::win32 {

namespace {

// The radios' places, in the kinds' order (alertKindRows).
const RECT kKindPlaces[] = {rectAt(22, 30, 120, 20), rectAt(150, 30, 120, 20),
                            rectAt(22, 52, 124, 20), rectAt(150, 52, 56, 20)};

// The radios' ids, in the same order.
constexpr int idOf(AlertKind kind) {
    return ids::visual + static_cast<int>(kind);
}
static_assert(idOf(AlertKind::Voice) == ids::voice);

} // namespace

AlertsPage::AlertsPage(Panel& page, AlertSettings& alerts, Warnings& warnings)
    : m_page(page)
    , m_alerts(alerts)
    , m_warnings(warnings) {
    RECT area{};
    GetClientRect(page.hwnd(), &area);
    const int width = area.right;

    page.addGroup(L"", rectAt(6, 8, width - 12, 156));
    // The group's caption is its check box.
    m_warn = page.add(L"BUTTON", L"Warn me before ShutDown", WS_TABSTOP | BS_AUTOCHECKBOX,
                      rectAt(14, 2, 170, 18), ids::warn, L"warn");

    for (const AlertKindRow& kind : alertKindRows()) {
        const int id = idOf(kind.kind);
        HWND radio = page.add(
            L"BUTTON", toWide(kind.caption).c_str(),
            WS_TABSTOP | BS_AUTORADIOBUTTON | (kind.kind == AlertKind::Visual ? WS_GROUP : 0),
            kKindPlaces[static_cast<std::size_t>(kind.kind)], id, toWide(kind.radioName).c_str());
        m_inside.push_back(radio);
        const AlertKind chosen = kind.kind;
        page.onCommand(id, [this, chosen](int code) {
            if (code == BN_CLICKED && !m_showing)
                m_alerts.setKind(chosen);
        });
        if (*kind.toolTip != '\0') {
            m_tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0,
                                        page.hwnd(), nullptr, instance(), nullptr);
            m_tooltipText = toWide(kind.toolTip);
            TTTOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            tool.hwnd = page.hwnd();
            tool.uId = reinterpret_cast<UINT_PTR>(radio);
            tool.lpszText = m_tooltipText.data();
            SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
    m_inside.push_back(page.add(L"BUTTON", L"Preview", WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON,
                                rectAt(210, 50, 80, 23), ids::ElPopupButton5, L"ElPopupButton5"));
    m_audioFile =
        page.add(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, rectAt(22, 80, width - 86, 22),
                 ids::audiofile, L"audiofile", WS_EX_CLIENTEDGE);
    m_inside.push_back(m_audioFile);
    m_inside.push_back(page.add(L"BUTTON", L"...", WS_TABSTOP | BS_PUSHBUTTON,
                                rectAt(width - 58, 80, 28, 22), ids::openfile, L"openfile"));
    m_inside.push_back(page.add(L"BUTTON", L"Preview", WS_TABSTOP | BS_PUSHBUTTON,
                                rectAt(22, 108, 80, 23), ids::prev, L"prev"));
    m_loop = page.add(L"BUTTON", L"Loop sound (repeat until stoped)", WS_TABSTOP | BS_AUTOCHECKBOX,
                      rectAt(110, 110, 240, 20), ids::loop, L"loop");
    m_inside.push_back(m_loop);
    m_inside.push_back(page.add(L"STATIC", L"Warn me before", SS_LEFTNOWORDWRAP,
                                rectAt(22, 140, 110, 16), 0, L"bsSkinStdLabel1"));
    m_leadTime = std::make_unique<SpinEdit>(page, alerts.leadTime(), true, rectAt(136, 136, 52, 22),
                                            ids::sec_warn, L"sec_warn");
    m_inside.push_back(m_leadTime->edit());
    m_inside.push_back(m_leadTime->arrows());
    m_inside.push_back(
        page.add(L"STATIC", L"seconds", SS_LEFT, rectAt(194, 140, 60, 16), 0, L"bsSkinStdLabel2"));
    page.add(L"BUTTON", L"Save Settings", WS_TABSTOP | BS_PUSHBUTTON,
             rectAt(width - 96, 172, 88, 24), ids::ElPopupButton2, L"ElPopupButton2");

    page.onCommand(ids::warn, [this](int code) {
        if (code == BN_CLICKED && !m_showing)
            m_alerts.setWarningEnabled(SendMessageW(m_warn, BM_GETCHECK, 0, 0) == BST_CHECKED);
    });
    page.onCommand(ids::audiofile, [this](int code) {
        if (code == EN_CHANGE && !m_showing)
            m_alerts.setAudioFile(textOf(m_audioFile));
    });
    page.onCommand(ids::loop, [this](int code) {
        if (code == BN_CLICKED && !m_showing)
            m_alerts.setLoopSound(SendMessageW(m_loop, BM_GETCHECK, 0, 0) == BST_CHECKED);
    });
    page.onCommand(ids::ElPopupButton5, [this](int code) {
        if (code == BN_CLICKED)
            m_warnings.previewVoice();
    });
    page.onCommand(ids::openfile, [this](int code) {
        if (code == BN_CLICKED)
            m_warnings.chooseSoundFile();
    });
    page.onCommand(ids::prev, [this](int code) {
        if (code == BN_CLICKED)
            m_warnings.previewSound();
    });
    page.onCommand(ids::ElPopupButton2, [this](int code) {
        if (code == BN_CLICKED && m_save)
            m_save();
    });

    showSettings();
    m_alerts.setObserver([this] { showSettings(); });
}

AlertsPage::~AlertsPage() {
    m_alerts.setObserver(nullptr);
    if (m_tooltip)
        DestroyWindow(m_tooltip);
}

void AlertsPage::showSettings() {
    m_showing = true;
    const bool enabled = m_alerts.warningEnabled();
    SendMessageW(m_warn, BM_SETCHECK, enabled ? BST_CHECKED : BST_UNCHECKED, 0);
    for (HWND control : m_inside)
        EnableWindow(control, enabled);
    for (const AlertKindRow& kind : alertKindRows())
        SendMessageW(GetDlgItem(m_page.hwnd(), idOf(kind.kind)), BM_SETCHECK,
                     m_alerts.kind() == kind.kind ? BST_CHECKED : BST_UNCHECKED, 0);
    setText(m_audioFile, m_alerts.audioFile());
    SendMessageW(m_loop, BM_SETCHECK, m_alerts.loopSound() ? BST_CHECKED : BST_UNCHECKED, 0);
    m_showing = false;
}

} // namespace kelvane::win32
