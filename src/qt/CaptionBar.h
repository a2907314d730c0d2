#pragma once

#include "TextChange.h"

#include <QPoint>
#include <QWidget>

namespace kelvane {

class CaptionButton;
struct SkinStyle;

// The caption bar of the skinned frame: the window's caption text (no caption icon), the
// system-menu button on the left, the roll-up and minimise buttons on the right. Dragging
// the bar moves the window and snaps it to the edges of the screen's work area.
class CaptionBar final : public QWidget {
    Q_OBJECT

public:
    CaptionBar(const SkinStyle& style, QWidget* window);

    CaptionButton* systemMenuButton() const { return m_systemMenu; }
    CaptionButton* minimizeButton() const { return m_minimize; }
    CaptionButton* rollUpButton() const { return m_rollUp; }

    // Places the buttons again after a change of size or style.
    void relayout();
    // The caption text (each second while a countdown runs): only the characters from the
    // first that changed on, between the buttons, are painted again.
    void setCaption(const QString& caption);

    // Moves the window as a drag of the caption would, from the press at `pressGlobal` to the
    // pointer at `global` (both in screen coordinates, the press made with the window at
    // `startPos`), snapping to the screen edges.
    void dragWindow(QPoint startPos, QPoint pressGlobal, QPoint global);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Where the caption text goes, between the system-menu button and the roll-up button.
    QRect textRect() const;
    // Lays the caption text out in `line`, cut short with an ellipsis where it does not fit
    // between the buttons.
    void layOutCaption(TextLine& line) const;

    const SkinStyle& m_style;
    QWidget* m_window;
    CaptionButton* m_systemMenu;
    CaptionButton* m_minimize;
    CaptionButton* m_rollUp;
    bool m_dragging = false;
    QPoint m_pressGlobal;
    QPoint m_startPos;
    QString m_caption;
    // The caption text shown, and the one before it: a new text is laid out in the other one.
    TextLine m_lines[2];
    int m_shown = 0;
};

} // namespace kelvane
