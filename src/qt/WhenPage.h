#pragma once

#include "SpinEditModel.h"
#include "Trigger.h"
#include "WhenChoice.h"

#include <QWidget>
#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelvane {

class ProcessWatchPort;
class SpinEdit;

// The content of the page "When" of "ShutDown Settings": the group `whengrp` with a radio for
// each kind of trigger (whenRows()) and, beside each, its parameters: the clock time, the
// minutes away, the program (a list of the running programs, or a name or process id typed),
// the quiet limits with their minutes; under the group the line that says what is wrong.
//
// What the user sets goes into `chosen` (TriggerWait::chosen()) at once, by takeWhenFields();
// only the chosen kind's parameters can be edited. showChosen() shows `chosen` again.
class WhenPage final : public QWidget {
    Q_OBJECT

public:
    // `chosen` and `processes` outlive the page; without `processes` the list stays empty and a
    // name or process id may still be typed.
    WhenPage(Trigger& chosen, ProcessWatchPort* processes, QWidget* parent = nullptr);

    QRadioButton* kindRadio(TriggerKind kind) const {
        return m_radios[static_cast<std::size_t>(kind)];
    }
    SpinEdit* clockHourEdit() const { return m_clockHourEdit; }
    SpinEdit* clockMinuteEdit() const { return m_clockMinuteEdit; }
    SpinEdit* awayEdit() const { return m_awayEdit; }
    QComboBox* programBox() const { return m_program; }
    QPushButton* refreshButton() const { return m_refresh; }
    QCheckBox* cpuBox() const { return m_cpuBox; }
    QLineEdit* cpuEdit() const { return m_cpuEdit; }
    QCheckBox* networkBox() const { return m_networkBox; }
    QLineEdit* networkEdit() const { return m_networkEdit; }
    QCheckBox* diskBox() const { return m_diskBox; }
    QLineEdit* diskEdit() const { return m_diskEdit; }
    SpinEdit* quietMinutesEdit() const { return m_quietMinutesEdit; }
    QLabel* statusLine() const { return m_status; }

    // The page came to the front: the running programs listed anew, and `chosen` shown (the
    // settings load may have changed it; a choice that could not run gives way to it).
    void showChosen();
    // "Refresh": the running programs listed anew; the program field keeps its text.
    void refreshPrograms();

private:
    void buildControls();
    WhenFields fields() const;
    void showFields(const WhenFields& fields);
    // The fields into `chosen`, and what is wrong with them on the status line.
    void take();
    void enableChosenFields();

    Trigger& m_chosen;
    ProcessWatchPort* m_processes;
    std::vector<ProgramEntry> m_entries;
    SpinEditModel m_clockHour{0, 23, 0};
    SpinEditModel m_clockMinute{0, 59, 0};
    SpinEditModel m_awayMinutes{1, kMaxTriggerMinutes, 30};
    SpinEditModel m_quietMinutes{1, kMaxTriggerMinutes, 5};
    bool m_showing = false;

    QGroupBox* m_group = nullptr;
    std::array<QRadioButton*, 5> m_radios{};
    SpinEdit* m_clockHourEdit = nullptr;
    SpinEdit* m_clockMinuteEdit = nullptr;
    SpinEdit* m_awayEdit = nullptr;
    QComboBox* m_program = nullptr;
    QPushButton* m_refresh = nullptr;
    QCheckBox* m_cpuBox = nullptr;
    QLineEdit* m_cpuEdit = nullptr;
    QCheckBox* m_networkBox = nullptr;
    QLineEdit* m_networkEdit = nullptr;
    QCheckBox* m_diskBox = nullptr;
    QLineEdit* m_diskEdit = nullptr;
    SpinEdit* m_quietMinutesEdit = nullptr;
    // Each kind's parameters, enabled while it is the chosen kind.
    std::array<std::vector<QWidget*>, 5> m_parameters;
    QLabel* m_status = nullptr;
};

} // namespace kelvane
