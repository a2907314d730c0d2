#pragma once

#include "SpinEdit.h"
#include "SpinEditModel.h"
#include "Trigger.h"
#include "WhenChoice.h"

#include <array>
#include <memory>
#include <vector>

namespace kelvane {
class ProcessWatchPort;
}

namespace kelvane::win32 {

class Panel;

// The page "When" of "ShutDown Settings" (`when`): the group `whengrp` with a radio for each
// kind of trigger (whenRows()) and, beside each, its parameters: the clock time, the minutes
// away, the program (`program`, a drop-down list of the running programs whose text may also
// be a name or a process id typed, and "Refresh"), the quiet limits with their minutes; under
// the group the line `when_status` that says what is wrong.
//
// What the user sets goes into `chosen` (TriggerWait::chosen()) at once, by takeWhenFields();
// only the chosen kind's parameters can be edited. showChosen() shows `chosen` again.
class WhenPage final {
public:
    // `chosen` and `processes` outlive the page; without `processes` the list stays empty and a
    // name or process id may still be typed.
    WhenPage(Panel& page, Trigger& chosen, ProcessWatchPort* processes);
    WhenPage(const WhenPage&) = delete;
    WhenPage& operator=(const WhenPage&) = delete;

    // The page came to the front: the running programs listed anew, and `chosen` shown (the
    // settings load may have changed it; a choice that could not run gives way to it).
    void showChosen();
    // "Refresh": the running programs listed anew; the program field keeps its text.
    void refreshPrograms();

    HWND radio(TriggerKind kind) const { return m_radios[static_cast<std::size_t>(kind)]; }
    HWND programBox() const { return m_program; }
    HWND statusLine() const { return m_status; }

private:
    WhenFields fields() const;
    void showFields(const WhenFields& fields);
    // The fields into `chosen`, and what is wrong with them on the status line. `program` is
    // the program field's text where the system has not put it into the field yet.
    void take(const std::string* program = nullptr);
    void enableChosenFields();

    Panel& m_page;
    Trigger& m_chosen;
    ProcessWatchPort* m_processes;
    std::vector<ProgramEntry> m_entries;
    SpinEditModel m_clockHour{0, 23, 0};
    SpinEditModel m_clockMinute{0, 59, 0};
    SpinEditModel m_awayMinutes{1, kMaxTriggerMinutes, 30};
    SpinEditModel m_quietMinutes{1, kMaxTriggerMinutes, 5};
    bool m_showing = false;

    std::array<HWND, 5> m_radios{};
    std::unique_ptr<SpinEdit> m_clockHourEdit;
    std::unique_ptr<SpinEdit> m_clockMinuteEdit;
    std::unique_ptr<SpinEdit> m_awayEdit;
    std::unique_ptr<SpinEdit> m_quietMinutesEdit;
    HWND m_program = nullptr;
    HWND m_cpuBox = nullptr;
    HWND m_cpuEdit = nullptr;
    HWND m_networkBox = nullptr;
    HWND m_networkEdit = nullptr;
    HWND m_diskBox = nullptr;
    HWND m_diskEdit = nullptr;
    HWND m_status = nullptr;
    // Each kind's parameters, enabled while it is the chosen kind.
    std::array<std::vector<HWND>, 5> m_parameters;
};

} // namespace kelvane::win32
