#pragma once

#include <QWidget>
#include <string>

class QMenu;
class QPushButton;
class QToolButton;

namespace kelvane {

class EffectLabel;
class ImageList;
class Scheduler;

// The page "Main Timer": the chosen action and the countdown in large effect labels, "Start
// Timer", "Cancel Timer" and the "Quick Action" menu button with its menu.
class MainTimerPage final : public QWidget {
    Q_OBJECT

public:
    MainTimerPage(Scheduler& scheduler, const ImageList& images, QWidget* parent = nullptr);

    EffectLabel* actionLabel() const { return m_actionLabel; }
    EffectLabel* countdownLabel() const { return m_countdownLabel; }
    QMenu* quickActionMenu() const { return m_quickActionMenu; }

    void showActionCaption(const std::string& text);
    void showCountdown(const std::string& text);

private:
    Scheduler& m_scheduler;
    EffectLabel* m_actionLabel;
    EffectLabel* m_countdownLabel;
    QPushButton* m_start;
    QPushButton* m_cancel;
    QToolButton* m_quickButton;
    QMenu* m_quickActionMenu;
};

} // namespace kelvane
