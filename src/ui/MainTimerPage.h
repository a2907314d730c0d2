#pragma once

#include <QWidget>

class QMenu;
class QPushButton;
class QToolButton;

namespace kelvane {

class EffectLabel;
class ImageList;
class Scheduler;

// Page `Main`, "Main Timer": the chosen action (`act`), the countdown (`time`), "Start Timer",
// "Cancel Timer" and the "Quick Action" menu button with the `quickaction` menu.
class MainTimerPage final : public QWidget {
    Q_OBJECT

public:
    MainTimerPage(Scheduler& scheduler, const ImageList& images, QWidget* parent = nullptr);

    EffectLabel* act() const { return m_act; }
    EffectLabel* time() const { return m_time; }
    QMenu* quickaction() const { return m_quickaction; }

    // Brings the labels in line with the scheduler's texts.
    void showActCaption();
    void showTimeText();

private:
    Scheduler& m_scheduler;
    EffectLabel* m_act;
    EffectLabel* m_time;
    QPushButton* m_start;
    QPushButton* m_cancel;
    QToolButton* m_quickButton;
    QMenu* m_quickaction;
};

} // namespace kelvane
