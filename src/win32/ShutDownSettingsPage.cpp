#include "ShutDownSettingsPage.h"

#include "CommandIds.h"
#include "Panel.h"
#include "Scheduler.h"
#include "Ui.h"
#include "Win32Wide.h"

#include <algorithm>

namespace kelvane::win32 {

ShutDownSettingsPage::ShutDownSettingsPage(Panel& page, Scheduler& scheduler)
    : m_scheduler(scheduler) {
    RECT area{};
    GetClientRect(page.hwnd(), &area);
    const int width = area.right;
    const int height = area.bottom;
    page.addGroup(L"Choose Action", rectAt(8, 4, 216, height - 10));
    int radioId = ids::ShutDown;
    // Every action fits the group: 34 pixels apart where the page is tall enough, closer where not.
    const int step = std::min(34, (height - 60) / static_cast<int>(actionRows().size()));
    for (const ActionRow& row : actionRows()) {
        const auto index = static_cast<std::size_t>(row.action);
        const std::wstring caption = toWide(row.radioCaption);
        const std::wstring name = toWide(row.radioName);
        m_radios[index] = page.add(L"BUTTON", caption.c_str(),
                                   WS_TABSTOP | BS_AUTORADIOBUTTON | (index == 0 ? WS_GROUP : 0),
                                   rectAt(24, 34 + static_cast<int>(index) * step, 180, 20),
                                   radioId, name.c_str());
        page.setHandCursor(m_radios[index]);
        const PowerAction action = row.action;
        page.onCommand(radioId, [this, action](int code) {
            if (code == BN_CLICKED)
                m_scheduler.checkAction(action);
        });
        ++radioId;
    }

    const int right = 236;
    const int rightWidth = width - right - 8;
    m_timeGroup = page.addGroup(L"", rectAt(right, 4, rightWidth, 92), ids::timegrp, L"timegrp");
    m_hours = std::make_unique<SpinEdit>(page, scheduler.hoursEdit(), false,
                                         rectAt(right + 12, 28, 90, 22), ids::hour, L"hour");
    page.add(L"STATIC", L"hours", SS_LEFT, rectAt(right + 110, 31, 70, 16), 0, nullptr);
    m_minutes = std::make_unique<SpinEdit>(page, scheduler.minutesEdit(), false,
                                           rectAt(right + 12, 60, 90, 22), ids::minute, L"minute");
    page.add(L"STATIC", L"minutes", SS_LEFT, rectAt(right + 110, 63, 70, 16), 0, nullptr);
    m_hours->setLeftHandler([this] { m_scheduler.hoursEditLeft(); });
    m_minutes->setLeftHandler([this] { m_scheduler.minutesEditLeft(); });

    page.add(L"BUTTON", L"Save this action as default", WS_TABSTOP | BS_PUSHBUTTON,
             rectAt(right, height - 60, rightWidth, 24), ids::bsSkinButton1, L"bsSkinButton1");
    page.add(L"BUTTON", L"Save this time as default", WS_TABSTOP | BS_PUSHBUTTON,
             rectAt(right, height - 32, rightWidth, 24), ids::bsSkinButton2, L"bsSkinButton2");
    page.onCommand(ids::bsSkinButton1, [this](int code) {
        if (code == BN_CLICKED && m_saveAction)
            m_saveAction();
    });
    page.onCommand(ids::bsSkinButton2, [this](int code) {
        if (code == BN_CLICKED && m_saveTime)
            m_saveTime();
    });
}

void ShutDownSettingsPage::showCheckedAction(PowerAction action) {
    for (const ActionRow& row : actionRows())
        SendMessageW(actionRadio(row.action), BM_SETCHECK,
                     row.action == action ? BST_CHECKED : BST_UNCHECKED, 0);
}

void ShutDownSettingsPage::showTimeGroupCaption(const std::string& text) {
    setText(m_timeGroup, text);
}

} // namespace kelvane::win32
