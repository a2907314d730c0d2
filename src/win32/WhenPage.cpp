#include "WhenPage.h"

#include "CommandIds.h"
#include "Panel.h"
#include "ProcessWatchPort.h"
#include "Ui.h"
#include "Win32Wide.h"

#include <algorithm>
#include <commctrl.h>

namespace kelvane::win32 {

namespace {

constexpr int radioId(TriggerKind kind) {
    return ids::after_time + static_cast<int>(kind);
}
static_assert(radioId(TriggerKind::WhenQuiet) == ids::when_quiet);

ProcessId ownProcess() {
    return GetCurrentProcessId();
}

std::size_t indexOf(TriggerKind kind) {
    return static_cast<std::size_t>(kind);
}

bool isChecked(HWND button) {
    return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void setChecked(HWND button, bool checked) {
    SendMessageW(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

} // namespace

WhenPage::WhenPage(Panel& page, Trigger& chosen, ProcessWatchPort* processes)
    : m_page(page)
    , m_chosen(chosen)
    , m_processes(processes) {
    RECT area{};
    GetClientRect(page.hwnd(), &area);
    const int width = static_cast<int>(area.right);
    // Seven rows and the status line under the group, closer where the page is short.
    const int step = std::min(24, static_cast<int>(area.bottom - 44) / 7);
    const auto top = [step](int row) { return 18 + row * step; };
    const int right = 206; // where the parameters begin
    const auto label = [&](const wchar_t* name, const wchar_t* text, RECT bounds) {
        return page.add(L"STATIC", text, SS_LEFT | SS_NOPREFIX, bounds, 0, name);
    };

    page.addGroup(L"When to act", rectAt(4, 2, width - 8, top(7) + 2), ids::whengrp, L"whengrp");
    for (const WhenRow& row : whenRows()) {
        const int index = static_cast<int>(indexOf(row.kind));
        m_radios[indexOf(row.kind)] =
            page.add(L"BUTTON", toWide(row.caption).c_str(),
                     WS_TABSTOP | BS_AUTORADIOBUTTON | (index == 0 ? WS_GROUP : 0),
                     rectAt(14, top(index), right - 16, 20), radioId(row.kind),
                     toWide(row.radioName).c_str());
        page.setHandCursor(m_radios[indexOf(row.kind)]);
        page.onCommand(radioId(row.kind), [this](int code) {
            if (code == BN_CLICKED)
                take();
        });
    }

    m_clockHourEdit = std::make_unique<SpinEdit>(
        page, m_clockHour, true, rectAt(right, top(1), 48, 22), ids::clock_hour, L"clock_hour");
    HWND colon = label(L"clock_colon", L":", rectAt(right + 52, top(1) + 3, 8, 16));
    m_clockMinuteEdit =
        std::make_unique<SpinEdit>(page, m_clockMinute, true, rectAt(right + 62, top(1), 48, 22),
                                   ids::clock_minute, L"clock_minute");
    m_awayEdit = std::make_unique<SpinEdit>(
        page, m_awayMinutes, true, rectAt(right, top(2), 64, 22), ids::away_min, L"away_min");
    HWND awayUnit = label(L"away_unit", L"minutes", rectAt(right + 70, top(2) + 3, 60, 16));

    // A drop-down whose text may also be typed: an entry's label, a name or a process id.
    m_program = page.add(L"COMBOBOX", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                         rectAt(right, top(3), width - right - 82, 240), ids::program, L"program");
    SendMessageW(m_program, CB_SETCUEBANNER, 0, reinterpret_cast<LPARAM>(L"a name or process id"));
    // The list as wide as the labels need, the titles being long.
    SendMessageW(m_program, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width - right), 0);
    HWND refresh =
        page.add(L"BUTTON", L"Refresh", WS_TABSTOP | BS_PUSHBUTTON,
                 rectAt(width - 76, top(3), 64, 23), ids::refresh_programs, L"refresh_programs");

    const int limitEdit = right + 116;
    const auto limit = [&](int row, int boxId, const wchar_t* boxName, const wchar_t* caption,
                           int editId, const wchar_t* editName, HWND& box, HWND& edit) {
        box = page.add(L"BUTTON", caption, WS_TABSTOP | BS_AUTOCHECKBOX,
                       rectAt(right, top(row), 112, 20), boxId, boxName);
        edit = page.add(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL,
                        rectAt(limitEdit, top(row), 64, 22), editId, editName, WS_EX_CLIENTEDGE);
    };
    limit(4, ids::quiet_cpu, L"quiet_cpu", L"CPU under", ids::cpu_limit, L"cpu_limit", m_cpuBox,
          m_cpuEdit);
    limit(5, ids::quiet_net, L"quiet_net", L"network under", ids::net_limit, L"net_limit",
          m_networkBox, m_networkEdit);
    limit(6, ids::quiet_disk, L"quiet_disk", L"disk under", ids::disk_limit, L"disk_limit",
          m_diskBox, m_diskEdit);
    // Under the radio's caption.
    HWND quietFor = label(L"quiet_for", L"for", rectAt(32, top(5) + 3, 20, 16));
    m_quietMinutesEdit = std::make_unique<SpinEdit>(
        page, m_quietMinutes, true, rectAt(54, top(5), 64, 22), ids::quiet_min, L"quiet_min");
    HWND quietUnit = label(L"quiet_unit", L"minutes", rectAt(124, top(5) + 3, 60, 16));

    m_status = label(L"when_status", L"", rectAt(8, top(7) + 6, width - 16, 16));

    m_parameters[indexOf(TriggerKind::AtClockTime)] = {
        m_clockHourEdit->edit(), m_clockHourEdit->arrows(), colon, m_clockMinuteEdit->edit(),
        m_clockMinuteEdit->arrows()};
    m_parameters[indexOf(TriggerKind::WhenAway)] = {m_awayEdit->edit(), m_awayEdit->arrows(),
                                                    awayUnit};
    m_parameters[indexOf(TriggerKind::WhenProgramEnds)] = {m_program, refresh};
    m_parameters[indexOf(TriggerKind::WhenQuiet)] = {quietFor,
                                                     m_quietMinutesEdit->edit(),
                                                     m_quietMinutesEdit->arrows(),
                                                     quietUnit,
                                                     m_cpuBox,
                                                     m_cpuEdit,
                                                     m_networkBox,
                                                     m_networkEdit,
                                                     m_diskBox,
                                                     m_diskEdit};

    showFields(whenFields(m_chosen));

    for (SpinEditModel* model : {&m_clockHour, &m_clockMinute, &m_awayMinutes, &m_quietMinutes})
        model->setChangeHandler([this] { take(); });
    page.onCommand(ids::program, [this](int code) {
        if (code == CBN_EDITCHANGE) {
            take();
        } else if (code == CBN_SELCHANGE) {
            // The field shows the entry only once this notification is over.
            const LRESULT index = SendMessageW(m_program, CB_GETCURSEL, 0, 0);
            if (index < 0 || static_cast<std::size_t>(index) >= m_entries.size())
                return;
            const std::string entry = m_entries[static_cast<std::size_t>(index)].label;
            take(&entry);
        }
    });
    page.onCommand(ids::refresh_programs, [this](int code) {
        if (code == BN_CLICKED)
            refreshPrograms();
    });
    for (const int box : {ids::quiet_cpu, ids::quiet_net, ids::quiet_disk})
        page.onCommand(box, [this](int code) {
            if (code == BN_CLICKED)
                take();
        });
    for (const int edit : {ids::cpu_limit, ids::net_limit, ids::disk_limit})
        page.onCommand(edit, [this](int code) {
            if (code == EN_CHANGE)
                take();
        });
}

WhenFields WhenPage::fields() const {
    WhenFields fields;
    for (const WhenRow& row : whenRows())
        if (isChecked(radio(row.kind)))
            fields.kind = row.kind;
    fields.clockHour = m_clockHour.value();
    fields.clockMinute = m_clockMinute.value();
    fields.awayMinutes = m_awayMinutes.value();
    fields.program = textOf(m_program);
    fields.cpuLimited = isChecked(m_cpuBox);
    fields.cpuLimit = textOf(m_cpuEdit);
    fields.networkLimited = isChecked(m_networkBox);
    fields.networkLimit = textOf(m_networkEdit);
    fields.diskLimited = isChecked(m_diskBox);
    fields.diskLimit = textOf(m_diskEdit);
    fields.quietMinutes = m_quietMinutes.value();
    return fields;
}

void WhenPage::showFields(const WhenFields& fields) {
    m_showing = true;
    for (const WhenRow& row : whenRows())
        setChecked(radio(row.kind), row.kind == fields.kind);
    m_clockHour.setValue(fields.clockHour);
    m_clockMinute.setValue(fields.clockMinute);
    m_awayMinutes.setValue(fields.awayMinutes);
    m_quietMinutes.setValue(fields.quietMinutes);
    setText(m_program, fields.program);
    setChecked(m_cpuBox, fields.cpuLimited);
    setText(m_cpuEdit, fields.cpuLimit);
    setChecked(m_networkBox, fields.networkLimited);
    setText(m_networkEdit, fields.networkLimit);
    setChecked(m_diskBox, fields.diskLimited);
    setText(m_diskEdit, fields.diskLimit);
    setText(m_status, "");
    m_showing = false;
    enableChosenFields();
}

void WhenPage::showChosen() {
    refreshPrograms();
    showFields(whenFields(m_chosen));
}

void WhenPage::refreshPrograms() {
    m_entries = m_processes ? programEntries(m_processes->runningPrograms(), ownProcess())
                            : std::vector<ProgramEntry>{};
    const std::string typed = textOf(m_program);
    m_showing = true;
    // This empties the field too.
    SendMessageW(m_program, CB_RESETCONTENT, 0, 0);
    for (const ProgramEntry& entry : m_entries)
        SendMessageW(m_program, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(toWide(entry.label).c_str()));
    setText(m_program, typed);
    m_showing = false;
}

void WhenPage::take(const std::string* program) {
    if (m_showing)
        return;
    WhenFields now = fields();
    if (program)
        now.program = *program;
    setText(m_status, takeWhenFields(now, m_entries, m_chosen));
    enableChosenFields();
}

void WhenPage::enableChosenFields() {
    for (const WhenRow& row : whenRows()) {
        const bool chosen = isChecked(radio(row.kind));
        for (HWND control : m_parameters[indexOf(row.kind)])
            EnableWindow(control, chosen);
    }
    if (!isChecked(radio(TriggerKind::WhenQuiet)))
        return;
    // A limit's value is edited while it is ticked.
    EnableWindow(m_cpuEdit, isChecked(m_cpuBox));
    EnableWindow(m_networkEdit, isChecked(m_networkBox));
    EnableWindow(m_diskEdit, isChecked(m_diskBox));
}

} // namespace kelvane::win32
