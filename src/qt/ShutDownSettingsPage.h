#pragma once

#include "ActionTable.h"

#include <QWidget>
#include <array>
#include <string>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kelvane {

class Scheduler;
class SpinEdit;

// The page "General Settings" of "ShutDown Settings": the group "Choose Action", the time
// group with the hours and minutes of the countdown, and the two "Save this ... as default"
// buttons.
class ShutDownSettingsPage final : public QWidget {
    Q_OBJECT

public:
    ShutDownSettingsPage(Scheduler& scheduler, QWidget* parent = nullptr);

    QRadioButton* actionRadio(PowerAction action) const;
    SpinEdit* hoursEdit() const { return m_hours; }
    SpinEdit* minutesEdit() const { return m_minutes; }
    QGroupBox* timeGroup() const { return m_timeGroup; }

    // Checks the radio of `action` (its handler runs as a click's would).
    void showCheckedAction(PowerAction action);
    void showTimeGroupCaption(const std::string& text);

signals:
    void saveActionClicked(); // "Save this action as default"
    void saveTimeClicked();   // "Save this time as default"

protected:
    void showEvent(QShowEvent* event) override;

private:
    Scheduler& m_scheduler;
    std::array<QRadioButton*, kPowerActionCount> m_radios{};
    QGroupBox* m_timeGroup;
    SpinEdit* m_hours;
    SpinEdit* m_minutes;
};

} // namespace kelvane
