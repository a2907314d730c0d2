#pragma once

#include "ActionWord.h"

#include <QWidget>
#include <array>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kelvane {

class Scheduler;
class SpinEdit;

// Page `ShutSettings`, "General Settings" of "ShutDown Settings": the group "Choose Action",
// the time group `timegrp` with `hour` and `minute`, and the two "Save this ... as default"
// buttons.
class ShutSettingsPage final : public QWidget {
    Q_OBJECT

public:
    ShutSettingsPage(Scheduler& scheduler, QWidget* parent = nullptr);

    QRadioButton* radio(PowerAction action) const;
    SpinEdit* hour() const { return m_hour; }
    SpinEdit* minute() const { return m_minute; }
    QGroupBox* timegrp() const { return m_timegrp; }

    // Bring the radios and the group caption in line with the scheduler.
    void showCheckedAction();
    void showTimegrpCaption();

signals:
    void saveActionClicked(); // bsSkinButton1Click
    void saveTimeClicked();   // bsSkinButton2Click

protected:
    void showEvent(QShowEvent* event) override;

private:
    Scheduler& m_scheduler;
    std::array<QRadioButton*, 4> m_radios{};
    QGroupBox* m_timegrp;
    SpinEdit* m_hour;
    SpinEdit* m_minute;
};

} // namespace kelvane
