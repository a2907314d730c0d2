#include "SystemTimePage.h"

#include "CommandIds.h"
#include "Panel.h"
#include "TimeServers.h"
#include "TimeSync.h"
#include "Ui.h"
#include "Win32Wide.h"

#include <commctrl.h>

namespace kelvane::win32 {

namespace {

SYSTEMTIME systemTimeOf(const CalendarTime& time) {
    SYSTEMTIME result{};
    result.wYear = static_cast<WORD>(time.year);
    result.wMonth = static_cast<WORD>(time.month);
    result.wDay = static_cast<WORD>(time.day);
    result.wHour = static_cast<WORD>(time.hour);
    result.wMinute = static_cast<WORD>(time.minute);
    result.wSecond = static_cast<WORD>(time.second);
    result.wMilliseconds = static_cast<WORD>(time.millisecond);
    return result;
}

} // namespace

SystemTimePage::SystemTimePage(Panel& page, TimeSync& sync)
    : m_clockFont(createFont(L"Arial", pixelsOfPoints(9), true))
    , m_sync(sync) {
    RECT area{};
    GetClientRect(page.hwnd(), &area);
    // Two columns over the page's width: the second begins at its middle.
    const int right = area.right / 2 + 2;
    const int fieldWidth = area.right / 2 - 10;
    const auto label = [&](const wchar_t* name, const wchar_t* text, RECT bounds) {
        page.add(L"STATIC", text, SS_LEFT | SS_NOPREFIX, bounds, 0, name);
    };
    const auto edit = [&](int id, const wchar_t* name, RECT bounds) {
        return page.add(L"EDIT", L"", ES_READONLY | ES_AUTOHSCROLL, bounds, id, name,
                        WS_EX_CLIENTEDGE);
    };
    label(L"bsSkinLabel4", L"         SERVER", rectAt(8, 4, fieldWidth, 16));
    m_servers = page.add(L"COMBOBOX", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                         rectAt(8, 22, fieldWidth, 300), ids::cbServers, L"cbServers");
    for (const std::string& entry : timeServerEntries())
        SendMessageW(m_servers, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(entry).c_str()));
    label(L"bsSkinLabel9", L"Seconds to next sync.:", rectAt(right + 60, 4, fieldWidth - 60, 16));
    m_interval = page.add(L"COMBOBOX", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                          rectAt(right + 60, 22, 100, 200), ids::cbInterval, L"cbInterval");
    for (const std::string& entry : intervalEntries())
        SendMessageW(m_interval, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(entry).c_str()));
    // "30" with no entry selected, where the system shows a cue in a list box's place.
    SendMessageW(m_interval, CB_SETCUEBANNER, 0,
                 reinterpret_cast<LPARAM>(toWide(intervalEntries().front()).c_str()));

    label(L"bsSkinLabel5", L"Local time and date", rectAt(8, 52, fieldWidth, 16));
    m_localTime = edit(ids::edtLocalTime, L"edtLocalTime", rectAt(8, 70, fieldWidth, 24));
    label(L"bsSkinLabel6", L" Server time & date", rectAt(right, 52, fieldWidth, 16));
    m_serverTime = edit(ids::edtServerTime, L"edtServerTime", rectAt(right, 70, fieldWidth, 24));
    for (HWND clockField : {m_localTime, m_serverTime})
        SendMessageW(clockField, WM_SETFONT, reinterpret_cast<WPARAM>(m_clockFont), FALSE);
    page.setTextColour(m_localTime, RGB(255, 0, 0));
    page.setTextColour(m_serverTime, RGB(0, 0, 255));
    label(L"bsSkinLabel7", L"round trip time (msec)", rectAt(8, 100, fieldWidth, 16));
    m_rtt = edit(ids::edtRTT, L"edtRTT", rectAt(8, 118, 120, 24));
    label(L"bsSkinLabel8", L"   clock error (sec)", rectAt(right, 100, fieldWidth, 16));
    m_error = edit(ids::edtError, L"edtError", rectAt(right, 118, 120, 24));
    m_syncBox =
        page.add(L"BUTTON", L"Next time syncronize local clock", WS_TABSTOP | BS_AUTOCHECKBOX,
                 rectAt(8, 150, 300, 22), ids::cbSync, L"cbSync");
    m_status = page.add(STATUSCLASSNAMEW, toWide(kWaitingText).c_str(), CCS_BOTTOM | SBARS_TOOLTIPS,
                        rectAt(0, 0, 0, 0), ids::stStatus, L"stStatus");
    // A status bar places itself along its parent's bottom when told of a size.
    SendMessageW(m_status, WM_SIZE, 0, 0);

    m_sync.setView(this);
    // The user's choices; the system sends no notification for what the synchroniser shows.
    page.onCommand(ids::cbServers, [this](int code) {
        if (code == CBN_SELCHANGE)
            m_sync.serverChosen(static_cast<int>(SendMessageW(m_servers, CB_GETCURSEL, 0, 0)));
    });
    page.onCommand(ids::cbInterval, [this](int code) {
        if (code == CBN_SELCHANGE)
            m_sync.intervalChosen(static_cast<int>(SendMessageW(m_interval, CB_GETCURSEL, 0, 0)));
    });
    page.onCommand(ids::cbSync, [this](int code) {
        if (code == BN_CLICKED)
            m_sync.syncBoxTicked(SendMessageW(m_syncBox, BM_GETCHECK, 0, 0) == BST_CHECKED);
    });
}

SystemTimePage::~SystemTimePage() {
    m_sync.setView(nullptr);
    DeleteObject(m_clockFont);
}

HWND SystemTimePage::field(PageText which) const {
    switch (which) {
    case PageText::Status:
        return m_status;
    case PageText::LocalTime:
        return m_localTime;
    case PageText::ServerTime:
        return m_serverTime;
    case PageText::RoundTripTime:
        return m_rtt;
    case PageText::ClockError:
        return m_error;
    }
    return nullptr;
}

void SystemTimePage::setText(PageText which, const std::string& text) {
    win32::setText(field(which), text);
}

void SystemTimePage::showServerEntry(int index) {
    SendMessageW(m_servers, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void SystemTimePage::showIntervalEntry(int index) {
    SendMessageW(m_interval, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void SystemTimePage::showSyncTicked(bool ticked) {
    SendMessageW(m_syncBox, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
}

std::string SystemTimePage::shortDateText(const CalendarTime& time) const {
    const SYSTEMTIME date = systemTimeOf(time);
    wchar_t text[128] = {};
    if (!GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &date, nullptr, text, 128,
                         nullptr))
        return {};
    return toUtf8(text);
}

std::string SystemTimePage::longTimeText(const CalendarTime& time) const {
    const SYSTEMTIME clock = systemTimeOf(time);
    wchar_t text[128] = {};
    // No format and no flags: the user's long time format.
    if (!GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &clock, nullptr, text, 128))
        return {};
    return toUtf8(text);
}

std::string SystemTimePage::decimalSeparator() const {
    wchar_t text[8] = {};
    if (!GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, text, 8))
        return ".";
    return toUtf8(text);
}

} // namespace kelvane::win32
